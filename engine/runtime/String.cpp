/*
 * Implements shared, reference-counted UTF-8 text whose visible positions count UTF-16 units.
 * Non-empty texts are created through makeData, which charges the work budget and notes whether
 * the text is ASCII. That flag picks the path for the index functions: direct byte arithmetic, or
 * a walk that decodes from the start. The utf8 helpers at the end do the decoding, replacing
 * malformed input with U+FFFD.
 */
#include "runtime/String.h"

#include <algorithm>

#include "runtime/WorkBudget.h"

namespace runtime {

namespace {

bool allAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Steps over code points from byte `i` while more(i, units) holds, counting UTF-16
// units: a character past U+FFFF counts two.
template <class More>
void walkUnits(const std::string& text, size_t& i, int& units, More more) {
  while (i < text.size() && more(i, units)) units += utf8::decode(text, i) >= 0x10000 ? 2 : 1;
}
}  // namespace

String::Data* String::emptyData() {
  // Never freed: the count starts high so it cannot reach zero.
  static Data* empty = new Data{1 << 30, true, 0, std::string(), hashOf({})};
  return empty;
}

// The Data returned already counts the caller's reference, so constructors store it without adding
// one. For text beyond ASCII the unit count stays -1 until length() needs it.
String::Data* String::makeData(std::string&& s) {
  if (s.empty()) {
    Data* e = emptyData();
    ++e->refs;
    return e;
  }
  // Every text counts, short ones too: a script's running total is made of them.
  WorkBudget::charge(sizeof(Data) + s.size());
  bool ascii = allAscii(s);
  return new Data{1, ascii, ascii ? static_cast<int>(s.size()) : -1, std::move(s)};
}

String::String() : d_(emptyData()) { ++d_->refs; }
String::String(std::string_view s) : d_(makeData(std::string(s))) {}
String::String(std::string&& s) : d_(makeData(std::move(s))) {}
// Shares the text instead of emptying the source, so d_ is never null and a moved-from string
// stays usable.
String::String(String&& o) noexcept : d_(o.d_) { ++d_->refs; }

void String::append(std::string_view tail) {
  if (tail.empty()) return;
  WorkBudget::claim(tail.size());
  // Other holders would see a change made in place, so shared text is rebuilt as a new string.
  if (d_->refs != 1 || d_ == emptyData()) {
    std::string joined;
    joined.reserve(d_->text.size() + tail.size());
    joined.append(d_->text).append(tail);
    *this = String(std::move(joined));
    return;
  }
  d_->text.append(tail);
  // Only the tail is scanned: text that already has a non-ASCII byte cannot become ASCII by
  // growing.
  d_->ascii = d_->ascii && allAscii(tail);
  // The cached length and hash described the old text; -1 and 0 make them be worked out again on
  // demand.
  d_->units = d_->ascii ? static_cast<int>(d_->text.size()) : -1;
  d_->hash = 0;
}

size_t String::hashOf(std::string_view text) noexcept {
  // FNV-1a (short keys, the usual names, hash in a few steps), its bits then spread over
  // the whole word since hash tables take the low ones; never 0, which means "not yet".
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  h *= 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return h ? size_t(h) : 1;
}

int String::length() const {
  if (d_->units < 0) {
    int n = 0;
    size_t i = 0;
    walkUnits(d_->text, i, n, [](size_t, int) { return true; });
    d_->units = n;
  }
  return d_->units;
}

// An index inside a surrogate pair moves past the whole character. In "a", U+1F600, "b", unit 2
// gives byte 5, where "b" starts. Indices past the end give the text's size.
size_t String::byteOfUnitIndex(int unit) const {
  if (unit <= 0) return 0;
  if (d_->ascii) return std::min<size_t>(unit, d_->text.size());
  size_t i = 0;
  int n = 0;
  walkUnits(d_->text, i, n, [unit](size_t, int units) { return units < unit; });
  return i;
}

// A byte inside a character counts that character whole: byte 1 of a two-byte character gives 1.
int String::unitIndexOfByte(size_t byte) const {
  if (d_->ascii) return static_cast<int>(std::min(byte, d_->text.size()));
  size_t i = 0;
  int n = 0;
  walkUnits(d_->text, i, n, [byte](size_t at, int) { return at < byte; });
  return n;
}

int String::charCodeAt(int index) const {
  if (index < 0) return -1;
  if (d_->ascii) return index < static_cast<int>(d_->text.size()) ? static_cast<unsigned char>(d_->text[index]) : -1;
  size_t i = 0;
  int n = 0;
  while (i < d_->text.size()) {
    uint32_t cp = utf8::decode(d_->text, i);
    // Computes the surrogate pair UTF-16 would hold. For U+1F600, v is 0xF600, so the units are
    // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      uint32_t v = cp - 0x10000;
      if (n == index) return static_cast<int>(0xD800 + (v >> 10));
      if (n + 1 == index) return static_cast<int>(0xDC00 + (v & 0x3FF));
      n += 2;
    } else {
      if (n == index) return static_cast<int>(cp);
      n += 1;
    }
  }
  return -1;
}

String String::charAt(int index) const {
  if (index < 0 || index >= length()) return String();
  return substrUnits(index, 1);
}

String String::substrUnits(int start, int len) const {
  int total = length();
  if (start < 0) start = 0;
  if (start >= total || len <= 0) return String();
  // Compared this way round because start + len could overflow for a very large len.
  if (len > total - start) len = total - start;
  if (d_->ascii) return String(std::string_view(d_->text).substr(start, len));
  // Both ends round past a split pair, so a lone surrogate is never stored: for one character past
  // U+FFFF, units (0, 1) give all of it and (1, 1) give nothing.
  size_t b0 = byteOfUnitIndex(start);
  size_t b1 = byteOfUnitIndex(start + len);
  return String(std::string_view(d_->text).substr(b0, b1 - b0));
}

// Negative codes, lone surrogates and values past U+10FFFF all become U+FFFD.
String String::fromCharCode(int code) {
  std::string s;
  utf8::append(s, code < 0 ? 0xFFFD : static_cast<uint32_t>(code));
  return String(std::move(s));
}

namespace utf8 {

// Needs i < s.size(). Malformed input advances i by one byte only, so callers' loops always
// progress and decoding can pick up again at the next valid character.
uint32_t decode(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4. E2 82 AC
  // starts as 2, then becomes 0x82 and 0x20AC.
  uint32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and out-of-range values are invalid.
  static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 AF, for example, decodes to 0x2F, which is below the two-byte minimum of 0x80.
  if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

void append(std::string& out, uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool valid(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t before = i;
    uint32_t cp = decode(s, i);
    // U+FFFD may also be real text, so it counts as an error unless its own three bytes were read.
    if (cp == 0xFFFD && !(i - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
  }
  return true;
}

}  // namespace utf8
}  // namespace runtime
