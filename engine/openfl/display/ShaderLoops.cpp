#include "openfl/display/ShaderLoops.h"

#include <cctype>
#include <string_view>

namespace openfl::display {

namespace {

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The end of the comment, line of the preprocessor or blank at `at`, or `at` when none
// starts there; npos for a comment that never closes.
size_t skipOne(const std::string& s, size_t at, bool lineStart) {
  if (s.compare(at, 2, "//") == 0) {
    size_t end = s.find('\n', at);
    return end == std::string::npos ? s.size() : end;
  }
  if (s.compare(at, 2, "/*") == 0) {
    size_t end = s.find("*/", at + 2);
    return end == std::string::npos ? std::string::npos : end + 2;
  }
  if (lineStart && s[at] == '#') {
    // A directive runs to the end of its line, joined lines included.
    size_t end = at;
    while (end < s.size() && s[end] != '\n') end += s[end] == '\\' && end + 1 < s.size() ? 2 : 1;
    return end;
  }
  if (std::isspace(static_cast<unsigned char>(s[at]))) return at + 1;
  return at;
}

// Where the next token begins from `at` (past blanks, comments and directives); npos on
// an unclosed comment.
size_t nextToken(const std::string& s, size_t at) {
  while (at < s.size()) {
    size_t line = at;
    while (line > 0 && (s[line - 1] == ' ' || s[line - 1] == '\t')) --line;
    const size_t past = skipOne(s, at, line == 0 || s[line - 1] == '\n');
    if (past == std::string::npos) return past;
    if (past == at) return at;
    at = past;
  }
  return at;
}

// The parenthesis closing the one at `open`, npos when there is none.
size_t closing(const std::string& s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    const size_t past = skipOne(s, i, false);
    if (past == std::string::npos) return past;
    if (past != i) {
      i = past - 1;
      continue;
    }
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) return i;
  }
  return std::string::npos;
}

// Where a declaration may go: before the first code outside every #if block (the
// directives at the top, #version and #extension, must come first, and code inside an
// #ifdef may be left out).
size_t declarationPlace(const std::string& s) {
  int depth = 0;
  bool lineStart = true;
  for (size_t at = 0; at < s.size();) {
    if (lineStart && s[at] == '#') {
      size_t word = s.find_first_not_of(" \t", at + 1);
      if (word != std::string::npos && s.compare(word, 2, "if") == 0) ++depth;
      if (word != std::string::npos && s.compare(word, 5, "endif") == 0) --depth;
    }
    const size_t past = skipOne(s, at, lineStart);
    if (past == std::string::npos) return s.size();
    if (past == at && depth <= 0) return at;
    const size_t next = past == at ? at + 1 : past;
    for (size_t i = at; i < next; ++i)
      if (s[i] == '\n') lineStart = true;
      else if (s[i] != ' ' && s[i] != '\t') lineStart = false;
    at = next;
  }
  return s.size();
}

std::string counted(std::string_view condition) {
  const size_t from = condition.find_first_not_of(" \t\r\n");
  const std::string kept =
      from == std::string_view::npos
          ? std::string("true")
          : std::string(condition.substr(from, condition.find_last_not_of(" \t\r\n") + 1 - from));
  return "(" + kept + ") && " + ShaderLoops::kCounter + "++ < " + std::to_string(ShaderLoops::kMaxSteps);
}

}  // namespace

std::optional<std::string> ShaderLoops::bound(const std::string& source, std::string& why) {
  std::string out;
  out.reserve(source.size() + 256);
  size_t copied = 0;
  for (size_t at = 0;;) {
    at = nextToken(source, at);
    if (at == std::string::npos) {
      why = "a comment is never closed";
      return std::nullopt;
    }
    if (at >= source.size()) break;
    if (!nameChar(source[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < source.size() && nameChar(source[end])) ++end;
    const std::string_view word(source.data() + at, end - at);
    if (word != "for" && word != "while") {
      at = end;
      continue;
    }
    const size_t open = nextToken(source, end);
    const size_t close = open < source.size() && source[open] == '(' ? closing(source, open) : std::string::npos;
    if (close == std::string::npos) {
      why = "a " + std::string(word) + " loop's header does not close";
      return std::nullopt;
    }
    const std::string_view header(source.data() + open + 1, close - open - 1);
    out.append(source, copied, open + 1 - copied);
    if (word == "while") {
      out += counted(header);
    } else {
      // for (init; condition; step): the condition is the part between the two top-level
      // semicolons.
      size_t first = std::string::npos, second = std::string::npos;
      int depth = 0;
      for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == '(') ++depth;
        if (header[i] == ')') --depth;
        if (header[i] != ';' || depth != 0) continue;
        if (first == std::string::npos)
          first = i;
        else if (second == std::string::npos)
          second = i;
      }
      if (first == std::string::npos || second == std::string::npos) {
        why = "a for loop's header is not (start; condition; step)";
        return std::nullopt;
      }
      out.append(header.substr(0, first + 1));
      out += " " + counted(header.substr(first + 1, second - first - 1));
      out.append(header.substr(second));
    }
    out += ')';
    copied = at = close + 1;
  }
  out.append(source, copied, std::string::npos);
  if (out.size() == source.size()) return out;  // no loops: the text as it was
  // The counter comes after the directives at the top (#version, #extension), which must
  // come first.
  const std::string declaration = std::string("int ") + kCounter + " = 0;\n";
  out.insert(declarationPlace(out), declaration);
  return out;
}

}  // namespace openfl::display
