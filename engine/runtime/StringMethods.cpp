/*
 * Implements the string operations on UTF-8 text while taking and returning positions in UTF-16
 * units. The searches turn a unit index into a byte offset, search the bytes and turn the match
 * back into units. Script access goes through one table of names and functions, which serves both
 * a direct call and a method read as a value. The table's entries convert the script's arguments
 * and then call the same functions that C++ code uses.
 */
#include "runtime/StringMethods.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/WorkBudget.h"

namespace runtime {

int stringIndexOf(const String& s, std::string_view sub, int start) {
  int n = s.length();
  // Clamping comes first because the start is both the answer for an empty sub and the index
  // turned into a byte offset.
  start = std::clamp(start, 0, n);
  if (sub.empty()) return start;
  size_t at = s.view().find(sub, s.byteOfUnitIndex(start));
  // In "héllo 🎵!" the "!" is found at byte 11, since é takes two bytes and the note four; as a
  // unit index that is 8.
  return at == std::string_view::npos ? -1 : s.unitIndexOfByte(at);
}

int stringLastIndexOf(const String& s, std::string_view sub, std::optional<int> start) {
  int n = s.length();
  int from = std::clamp(start.value_or(n), 0, n);
  if (sub.empty()) return from;
  // rfind takes the highest byte at which a match may begin, so a match may run past `from`.
  size_t at = s.view().rfind(sub, s.byteOfUnitIndex(from));
  return at == std::string_view::npos ? -1 : s.unitIndexOfByte(at);
}

std::vector<String> stringSplit(const String& s, std::string_view sep) {
  std::vector<String> out;
  std::string_view v = s.view();
  // Each piece is claimed with its place in the list before it is made: 80 MB of
  // separators would otherwise be 40 million strings.
  auto piece = [&](size_t from, size_t n) {
    // Counts the String, a Dynamic for the entry the script's array will hold, and the text's
    // bytes.
    WorkBudget::claim(sizeof(String) + sizeof(Dynamic) + n);
    out.emplace_back(v.substr(from, n));
  };
  if (sep.empty()) {
    for (size_t i = 0; i < v.size();) {
      size_t b = i;
      // decode moves i past one whole character, so a character of two UTF-16 units stays in one
      // piece. An empty string gives an empty list here.
      utf8::decode(v, i);
      piece(b, i - b);
    }
    return out;
  }
  size_t from = 0;
  for (size_t at; (at = v.find(sep, from)) != std::string_view::npos; from = at + sep.size()) piece(from, at - from);
  // The rest after the last separator is a piece even when empty: "a,b,,c" gives four pieces, and
  // an empty string with a separator gives one empty piece.
  piece(from, v.size() - from);
  return out;
}

String stringSubstr(const String& s, int pos, std::optional<int> length) {
  int n = s.length();
  int len = length.value_or(n);
  if (len == 0) return String();
  // A negative length has a meaning only from position 0, where it leaves units off the end. This
  // also means that the branch for a negative pos below sees only positive lengths.
  if (pos != 0 && len < 0) return String();
  if (pos < 0) {
    pos = std::max(0, n + pos);
  } else if (len < 0) {
    // For "abcdef" with pos 0 and len -1 this is 6 - 1 - 0 = 5, giving "abcde".
    len = n + len - pos;
  }
  if (pos + len > n) len = n - pos;
  // A pos past the end arrives with a negative len: pos 10 in "abcdef" makes it 6 - 10 = -4.
  if (pos < 0 || len <= 0) return String();
  return s.substrUnits(pos, len);
}

String stringSubstring(const String& s, int start, std::optional<int> end) {
  int n = s.length();
  int e = std::clamp(end.value_or(n), 0, n);
  start = std::clamp(start, 0, n);
  // Both bounds are already within 0 and n, so after the swap the length cannot be negative: (3,
  // 1) becomes (1, 3).
  if (start > e) std::swap(start, e);
  return s.substrUnits(start, e - start);
}

namespace {

// Simple case pairs beyond ASCII: Latin-1, Latin Extended-A, Greek and Cyrillic.
uint32_t lowerOf(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  // These blocks hold their small letters 32 above the capitals. 0xD7 lies inside the Latin-1
  // range but is the multiplication sign.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
    // Pairs here are neighbours with the capital first. It is even in most of the block, as 0x100
    // with 0x101, but odd in these two ranges, as 0x141 with 0x142.
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper ? (c & 1) : !(c & 1)) return c + 1;
  }
  return c;
}

uint32_t upperOf(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
    return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c == 0xFF) return 0x178;
  // Asks lowerOf whether the code just below is this letter's capital, so the parity rules live in
  // one place and a change there changes both directions.
  if (c >= 0x100 && c <= 0x17F && lowerOf(c - 1) == c) return c - 1;
  return c;
}

String mapCase(const String& s, uint32_t (*fn)(uint32_t)) {
  std::string out;
  std::string_view v = s.view();
  // Each mapping keeps its character's UTF-8 length, so the source's size is enough.
  out.reserve(v.size());
  if (s.isAscii()) {
    for (char c : v) out += static_cast<char>(fn(static_cast<unsigned char>(c)));
  } else {
    for (size_t i = 0; i < v.size();) utf8::append(out, fn(utf8::decode(v, i)));
  }
  return String(std::move(out));
}

using detail::argAt;
std::optional<int> optionalInt(Args a, size_t i) {
  const Dynamic& v = argAt(a, i);
  // Null becomes nullopt, which lets the called function apply its own default instead of reading
  // null as a number.
  return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}
String text(const Dynamic& v) { return v.isString() ? v.asString() : String(v.isNull() ? "null" : v.toString()); }

using Method = Dynamic (*)(const String&, Args);

// Entries take no captures, so they convert to plain function pointers. The keys are views of
// string literals, which live as long as the program.
const std::unordered_map<std::string_view, Method>& methods() {
  static const std::unordered_map<std::string_view, Method> table = {
      {"charAt", [](const String& s, Args a) { return Dynamic(s.charAt(argAt(a, 0).toInt())); }},
      {"charCodeAt",
       [](const String& s, Args a) {
         int c = s.charCodeAt(argAt(a, 0).toInt());
         return c < 0 ? Dynamic() : Dynamic(c);
       }},
      {"indexOf", [](const String& s,
                     Args a) { return Dynamic(stringIndexOf(s, text(argAt(a, 0)).view(), argAt(a, 1).toInt())); }},
      {"lastIndexOf",
       [](const String& s, Args a) {
         return Dynamic(stringLastIndexOf(s, text(argAt(a, 0)).view(), optionalInt(a, 1)));
       }},
      {"split",
       [](const String& s, Args a) {
         auto parts = stringSplit(s, text(argAt(a, 0)).view());
         auto out = make<Array>();
         out->items.assign(parts.begin(), parts.end());
         return Dynamic(out);
       }},
      {"substr",
       [](const String& s, Args a) { return Dynamic(stringSubstr(s, argAt(a, 0).toInt(), optionalInt(a, 1))); }},
      {"substring",
       [](const String& s, Args a) { return Dynamic(stringSubstring(s, argAt(a, 0).toInt(), optionalInt(a, 1))); }},
      {"toLowerCase", [](const String& s, Args) { return Dynamic(stringToLowerCase(s)); }},
      {"toUpperCase", [](const String& s, Args) { return Dynamic(stringToUpperCase(s)); }},
      {"toString", [](const String& s, Args) { return Dynamic(s); }},
  };
  return table;
}

}  // namespace

String stringToLowerCase(const String& s) { return mapCase(s, lowerOf); }
String stringToUpperCase(const String& s) { return mapCase(s, upperOf); }

Dynamic stringGetField(const String& s, std::string_view name) {
  if (name == "length") return Dynamic(s.length());
  auto it = methods().find(name);
  // Reading an unknown name gives null, whereas calling one through stringCallMethod throws.
  if (it == methods().end()) return Dynamic();
  // A method read as a value stays bound to its string.
  Method m = it->second;
  return Dynamic(makeFunction([s, m](Args a) { return m(s, a); }, -1, FunctionWork::Script));
}

Dynamic stringCallMethod(const String& s, std::string_view name, Args args) {
  auto it = methods().find(name);
  if (it == methods().end()) throw ScriptError("Invalid call: String." + std::string(name));
  return it->second(s, args);
}

}  // namespace runtime
