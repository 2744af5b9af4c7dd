/*
 * Turns the signature text of a Lua function into a list of parameters with their kinds and
 * defaults. The constructor cuts the text at its top-level commas, reads each piece as a name, a
 * kind and maybe a default, and throws at the first piece that breaks a rule, so an object that
 * exists is complete. A process-wide table stands in front of the constructor in of(), keyed by
 * the text's address and guarded by a mutex.
 */
#include "vortalua/LuaDeclaration.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace vortalua {

namespace {

constexpr std::pair<const char*, LuaDeclaration::Kind> kKinds[] = {
    {"text", LuaDeclaration::Kind::Text},   {"number", LuaDeclaration::Kind::Number},
    {"integer", LuaDeclaration::Kind::Integer}, {"flag", LuaDeclaration::Kind::Flag},
    {"list", LuaDeclaration::Kind::List},   {"table", LuaDeclaration::Kind::Table},
    {"any", LuaDeclaration::Kind::Any}};

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

[[noreturn]] void refuse(std::string_view text, const std::string& why) {
  throw std::invalid_argument("Lua function declaration \"" + std::string(text) + "\": " + why);
}

// The parameters, split at the commas outside quotes and braces.
std::vector<std::string_view> split(std::string_view text) {
  // The pieces are views into the caller's text and are valid only as long as it is.
  std::vector<std::string_view> parts;
  int depth = 0;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Steps over the character after a backslash, so an escaped quote does not end the quoted
      // part.
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '{' || c == '(') {
      ++depth;
    } else if (c == '}' || c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quoted || depth != 0) refuse(text, "an unclosed quote or brace");
  // Blank text has no parameters. A trailing comma still adds a blank last piece, which the
  // constructor refuses because it has no colon.
  if (!trim(text).empty()) parts.push_back(text.substr(start));
  return parts;
}

// A quoted text's contents, or false when the default is not one quoted text.
bool unquote(std::string_view s, std::string& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  out.clear();
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    // The bound keeps a backslash from taking the closing quote as its character. The escaped
    // character is copied as it stands, so \n gives the letter n.
    if (s[i] == '\\' && i + 2 < s.size()) ++i;
    else if (s[i] == '"') return false;
    out += s[i];
  }
  return true;
}

template <typename T>
bool whole(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  auto [at, error] = std::from_chars(s.data(), end, out);
  // Reading must reach the end: "1.5" as an integer stops at the point, so it is no literal.
  return error == std::errc() && at == end;
}

void readDefault(LuaDeclaration::Param& p) {
  const std::string_view d = p.defaultText;
  using Kind = LuaDeclaration::Kind;
  switch (p.kind) {
    case Kind::Text:
      p.literal = unquote(d, p.text);
      break;
    case Kind::Number:
      p.literal = whole(d, p.number);
      break;
    case Kind::Integer:
      p.literal = whole(d, p.integer);
      break;
    case Kind::Flag:
      p.literal = d == "true" || d == "false";
      p.flag = d == "true";
      break;
    case Kind::List:
      p.literal = d == "{}";
      break;
    case Kind::Table:
    case Kind::Any:
      break;
  }
}

}  // namespace

LuaDeclaration::LuaDeclaration(std::string_view text) : text_(text) {
  for (std::string_view part : split(text)) {
    part = trim(part);
    Param p;
    const size_t colon = part.find(':');
    if (colon == std::string_view::npos) refuse(text, "\"" + std::string(part) + "\" has no kind");
    p.name = std::string(trim(part.substr(0, colon)));
    if (p.name.empty()) refuse(text, "a parameter has no name");
    std::string_view rest = trim(part.substr(colon + 1));
    // The spaces are part of the separator. In "a: text=b" it is not found, so "text=b" is taken
    // as the kind and refused.
    const size_t equals = rest.find(" = ");
    const std::string_view kind = trim(rest.substr(0, equals));
    if (equals != std::string_view::npos) {
      p.defaultText = std::string(trim(rest.substr(equals + 3)));
      if (p.defaultText.empty()) refuse(text, p.name + " has an empty default");
    }
    bool known = false;
    for (const auto& [word, k] : kKinds)
      if (kind == word) {
        p.kind = k;
        known = true;
      }
    if (!known) refuse(text, p.name + " has the unknown kind \"" + std::string(kind) + "\"");
    for (const Param& earlier : params_)
      if (earlier.name == p.name) refuse(text, p.name + " is declared twice");
    // Runs without a default too: empty text is no literal of any kind, so literal stays false.
    readDefault(p);
    params_.push_back(std::move(p));
  }
}

const LuaDeclaration& LuaDeclaration::of(const char* text) {
  // Leaked on purpose: functions bound in states closed during exit keep pointers here.
  static auto* mutex = new std::mutex;
  static auto* parsed = new std::unordered_map<const char*, const LuaDeclaration*>;
  // Held while parsing as well, so no other thread can meet the null placeholder.
  std::lock_guard lock(*mutex);
  auto [it, added] = parsed->try_emplace(text, nullptr);
  if (added) {
    try {
      it->second = new LuaDeclaration(text);
    } catch (...) {
      // Without this the null entry would stay, and the next call with this address would
      // dereference it.
      parsed->erase(it);
      throw;
    }
  }
  return *it->second;
}

const char* LuaDeclaration::kindName(Kind kind) {
  for (const auto& [word, k] : kKinds)
    if (k == kind) return word;
  return "any";
}

}  // namespace vortalua
