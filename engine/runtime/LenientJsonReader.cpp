/*
 * Turns forgiving JSON text into Dynamic values in one forward pass. read sets up a reader, and
 * value looks at the next byte to choose between object, array, a quoted string and a bare word;
 * object and array call value again for what they hold. They all move the one cursor pos_ and
 * leave it just past what they took. A table of byte classes decides where bare words end. Errors
 * are thrown through fail, so the reading methods hand back no error result for their callers to
 * check.
 */
#include "runtime/LenientJsonReader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/JsonText.h"
#include "runtime/RowList.h"

namespace runtime {

namespace {

// kBare has to stay zero: the table below starts zero-filled, so a byte that no loop sets, 0x80
// and up included, counts as part of a bare word.
enum CharClass : uint8_t { kBare, kSpace, kStop };

// What each byte means between tokens: part of a bare word, white space, or something
// that ends a bare word (brackets, separators, quotes, control characters).
constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = kStop;
  // Has to come after the loop above, which marks tab, newline and carriage return as kStop along
  // with the other control characters.
  for (unsigned char c : {' ', '\t', '\n', '\r'}) t[c] = kSpace;
  for (unsigned char c : {'{', '}', '[', ']', ',', ':', '"', '\''}) t[c] = kStop;
  t[0x7F] = kStop;
  return t;
}();

// char may be signed, so without the cast a byte such as 0xC3 could become a negative index.
inline uint8_t classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A bare word that has the shape of a number: optional sign, digits with an optional
// fraction (either side of the point may be empty, not both), optional exponent.
std::optional<Dynamic> parseNumber(std::string_view t) {
  // The text must hold at least one character, as t[0] is read before any length check.
  size_t i = 0, n = t.size();
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  size_t intStart = i;
  while (i < n && isDigit(t[i])) ++i;
  size_t intDigits = i - intStart, fracDigits = 0;
  bool whole = true;
  if (i < n && t[i] == '.') {
    whole = false;
    size_t fracStart = ++i;
    while (i < n && isDigit(t[i])) ++i;
    fracDigits = i - fracStart;
  }
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    whole = false;
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expStart = i;
    while (i < n && isDigit(t[i])) ++i;
    if (i == expStart) return std::nullopt;
  }
  // Leftover characters mean the word is no number and stays a string: 12px stops at 2 of 4, 1.2.3
  // at 3 of 5.
  if (i != n) return std::nullopt;

  // Ten digits reach 9999999999 at most, so v cannot overflow int64_t and the range check decides:
  // 2147483647 is an Int, 2147483648 goes on to become a Float. Longer runs of digits go straight
  // to Float.
  if (whole && intDigits <= 10) {
    int64_t v = 0;
    for (size_t k = intStart; k < intStart + intDigits; ++k) v = v * 10 + (t[k] - '0');
    if (negative) v = -v;
    if (v >= INT32_MIN && v <= INT32_MAX) return Dynamic(static_cast<int>(v));
  }
  // from_chars accepts a leading minus but not a plus.
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  double d = 0;
  auto [end, ec] = std::from_chars(first, t.data() + n, d);
  // Out of range: strtod gives the infinity or the zero the text stands for.
  if (ec != std::errc() || end != t.data() + n) d = std::strtod(std::string(t).c_str(), nullptr);
  return Dynamic(d);
}

}  // namespace

Dynamic LenientJsonReader::read(std::string_view text, std::string_view fileName) {
  LenientJsonReader reader(text, fileName);
  // The mark's bytes class as bare, so left in place they would begin a word.
  if (text.starts_with("\xEF\xBB\xBF")) reader.pos_ = 3;  // a leading byte-order mark
  Dynamic result = reader.value(0);
  reader.skipSpace();
  if (!reader.atEnd()) reader.fail(reader.pos_, "Unexpected text after the end of the data");
  return result;
}

void LenientJsonReader::fail(size_t offset, std::string_view message) const {
  throw JsonText::error(text_, offset, fileName_, message);
}

void LenientJsonReader::failUnexpected() const {
  if (atEnd()) fail(pos_, "Unexpected end of data");
  fail(pos_, "Unexpected character " + JsonText::describeChar(text_, pos_));
}

void LenientJsonReader::skipSpace() {
  const size_t n = text_.size();
  for (;;) {
    while (pos_ < n && classOf(text_[pos_]) == kSpace) ++pos_;
    // A comment needs two characters to open, so a lone slash is left where it is; in front of a
    // value it begins a bare word.
    if (pos_ + 1 >= n || text_[pos_] != '/') return;
    if (text_[pos_ + 1] == '/') {
      size_t eol = text_.find('\n', pos_ + 2);
      pos_ = eol == std::string_view::npos ? n : eol + 1;
    } else if (text_[pos_ + 1] == '*') {
      size_t close = text_.find("*/", pos_ + 2);
      if (close == std::string_view::npos) fail(pos_, "Unterminated comment");
      pos_ = close + 2;
    } else {
      return;
    }
  }
}

Dynamic LenientJsonReader::value(int depth) {
  skipSpace();
  if (atEnd()) failUnexpected();
  switch (text_[pos_]) {
    case '{':
      return object(depth + 1);
    case '[':
      return array(depth + 1);
    case '"':
    case '\'':
      // String values at every depth share scratch_, so the String is built here, before anything
      // further is read.
      return Dynamic(String(quoted(scratch_)));
    default:
      if (classOf(text_[pos_]) != kBare) failUnexpected();
      return bareValue(bareToken());
  }
}

Dynamic LenientJsonReader::array(int depth) {
  // The outermost list has depth 1, so Json::maxDepth nested brackets still read. Testing before
  // pos_ moves makes the error point at the bracket that is one too deep.
  if (depth > Json::maxDepth) fail(pos_, "Nesting too deep");
  ++pos_;
  auto list = make<Array>();
  for (;;) {
    skipSpace();
    if (atEnd()) failUnexpected();
    char c = text_[pos_];
    if (c == ']') break;
    // Commas in front of an item are skipped, so [,1,,2,,] gives two items and no nulls. After an
    // item a comma or the closing bracket must follow, which is why [1 2] fails.
    if (c == ',') {
      ++pos_;
      continue;
    }
    list->items.push_back(value(depth));
    skipSpace();
    if (atEnd()) failUnexpected();
    c = text_[pos_];
    if (c == ']') break;
    if (c != ',') fail(pos_, "Expected ',' or ']' but found " + JsonText::describeChar(text_, pos_));
    ++pos_;
  }
  ++pos_;
  // A long list of short rows (a chart's notes) is held packed.
  if (Ref<RowList> rows = RowList::pack(*list)) return Dynamic(rows);
  return Dynamic(list);
}

Dynamic LenientJsonReader::object(int depth) {
  if (depth > Json::maxDepth) fail(pos_, "Nesting too deep");
  ++pos_;
  auto record = make<Anon>();
  std::string keyScratch;
  for (;;) {
    skipSpace();
    if (atEnd()) failUnexpected();
    char c = text_[pos_];
    if (c == '}') break;
    if (c == ',') {
      ++pos_;
      continue;
    }
    std::string_view key;
    if (c == '"' || c == '\'') {
      key = quoted(keyScratch);
    } else if (classOf(c) == kBare) {
      key = bareToken();
      // A bare key is a raw slice of the text and may hold broken UTF-8; quoted has already
      // replaced such bytes in the keys it returns.
      if (!utf8::valid(key)) {
        keyScratch.clear();
        JsonText::appendValidUtf8(keyScratch, key);
        key = keyScratch;
      }
    } else {
      failUnexpected();
    }
    skipSpace();
    if (atEnd() || text_[pos_] != ':') {
      // Text that stops after a key is reported as ended, since there is no character to describe.
      if (atEnd()) failUnexpected();
      fail(pos_, "Expected ':' after key but found " + JsonText::describeChar(text_, pos_));
    }
    ++pos_;
    // The key may live in keyScratch, which nested reads do not touch (they have their own).
    record->setField(key, value(depth));
    skipSpace();
    if (atEnd()) failUnexpected();
    c = text_[pos_];
    if (c == '}') break;
    if (c != ',') fail(pos_, "Expected ',' or '}' but found " + JsonText::describeChar(text_, pos_));
    ++pos_;
  }
  ++pos_;
  return Dynamic(record);
}

std::string_view LenientJsonReader::quoted(std::string& scratch) {
  const size_t n = text_.size();
  const char quote = text_[pos_];
  const size_t open = pos_++;
  // Fast path: plain ASCII up to the closing quote needs no copy.
  size_t i = pos_;
  while (i < n) {
    char c = text_[i];
    if (c == quote || c == '\\' || static_cast<unsigned char>(c) >= 0x80) break;
    ++i;
  }
  if (i < n && text_[i] == quote) {
    std::string_view s = text_.substr(pos_, i - pos_);
    pos_ = i + 1;
    return s;
  }
  // An escape or a non-ASCII byte was met. The plain part before it is kept and the rest is read
  // piece by piece: for 'it\'s' that part is "it".
  scratch.assign(text_.substr(pos_, i - pos_));
  pos_ = i;
  while (pos_ < n) {
    char c = text_[pos_];
    if (c == quote) {
      ++pos_;
      return scratch;
    }
    if (c == '\\') {
      escape(scratch, open);
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // decode has to move pos_ past what it read, or this loop would not advance.
      utf8::append(scratch, utf8::decode(text_, pos_));
    } else {
      scratch += c;
      ++pos_;
    }
  }
  // Points at the opening quote, as a string left open can swallow many lines before the text
  // ends.
  fail(open, "Unterminated string");
}

void LenientJsonReader::escape(std::string& out, size_t quoteAt) {
  const size_t backslash = pos_++;
  if (atEnd()) fail(quoteAt, "Unterminated string");
  char c = text_[pos_++];
  switch (c) {
    case 'n':
      out += '\n';
      return;
    case 't':
      out += '\t';
      return;
    case 'r':
      out += '\r';
      return;
    case 'b':
      out += '\b';
      return;
    case 'f':
      out += '\f';
      return;
    case 'u':
      break;
    default:
      // Any other escaped character stands for itself (\" \' \\ \/ and the rest).
      --pos_;
      // pos_ is back on the escaped character. One outside ASCII is left for the loop in quoted to
      // decode whole, with only the backslash dropped; adding its first byte alone would put
      // broken UTF-8 into the result.
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
        ++pos_;
      }
      return;
  }
  auto hex4 = [&](size_t at) -> int {
    if (at + 4 > text_.size()) return -1;
    int v = 0;
    for (size_t k = at; k < at + 4; ++k) {
      int h = hexValue(text_[k]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    return v;
  };
  int unit = hex4(pos_);
  if (unit < 0) fail(backslash, "Invalid \\u escape");
  pos_ += 4;
  uint32_t cp = static_cast<uint32_t>(unit);
  // Joins a surrogate pair: for D83C and DFB5, 0x3C << 10 is 0xF000 and the low half adds 0x3B5,
  // which gives 0x1F3B5. If the second escape is no low half, pos_ stays in front of it and it is
  // read on its own.
  if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
    int low = hex4(pos_ + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      cp = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
      pos_ += 6;
    }
  }
  utf8::append(out, cp);  // a lone surrogate becomes U+FFFD
}

std::string_view LenientJsonReader::bareToken() {
  const size_t n = text_.size();
  const size_t start = pos_;
  while (pos_ < n) {
    char c = text_[pos_];
    if (classOf(c) != kBare) break;
    // A single slash belongs to the word, so a/b/c stays whole, while 1//c ends after the 1.
    if (c == '/' && pos_ + 1 < n && (text_[pos_ + 1] == '/' || text_[pos_ + 1] == '*')) break;
    ++pos_;
  }
  return text_.substr(start, pos_ - start);
}

String LenientJsonReader::validString(std::string_view bytes) {
  if (utf8::valid(bytes)) return String(bytes);
  std::string out;
  JsonText::appendValidUtf8(out, bytes);
  return String(std::move(out));
}

Dynamic LenientJsonReader::bareValue(std::string_view token) {
  // The token is never empty: value calls this only on a bare byte, after skipSpace has passed any
  // comment.
  switch (token[0]) {
    case 't':
      if (token == "true") return Dynamic(true);
      break;
    case 'f':
      if (token == "false") return Dynamic(false);
      break;
    case 'n':
      if (token == "null") return Dynamic();
      break;
    default:
      // Only a word that starts like a number is tried as one; if that fails, as with 0x10, it
      // falls through to a string.
      if (isDigit(token[0]) || token[0] == '-' || token[0] == '+' || token[0] == '.') {
        if (auto number = parseNumber(token)) return *number;
      }
      break;
  }
  return Dynamic(validString(token));
}

}  // namespace runtime
