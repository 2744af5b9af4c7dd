/*
 * Trims, pads, replaces, encodes and escapes text, and registers these helpers for scripts. Most
 * work directly on UTF-8 bytes, which is sound because the ASCII characters they look for never
 * occur inside a longer character's bytes. Padding is the exception: it measures in UTF-16 units
 * and converts to bytes for its claims. Replace and both pads claim the size of their result from
 * the work budget before building it. The registration wraps the functions that take views, since
 * scripts pass String values.
 */
#include "runtime/StringTools.h"

#include <memory>

#include "runtime/ClassBuilder.h"
#include "runtime/Iterator.h"
#include "runtime/StringMethods.h"
#include "runtime/WorkBudget.h"

namespace runtime {

namespace {
// A negative code, which charCodeAt gives out of range, is no space, so isSpace needs no bounds
// check of its own.
bool spaceCode(int c) { return (c > 8 && c < 14) || c == 32; }
}  // namespace

bool StringTools::isSpace(const String& s, int pos) { return spaceCode(s.charCodeAt(pos)); }

String StringTools::ltrim(const String& s) {
  std::string_view v = s.view();
  size_t i = 0;
  while (i < v.size() && spaceCode(static_cast<unsigned char>(v[i]))) ++i;
  // Text with nothing to trim is returned as it came, without building a new String from its
  // bytes.
  return i == 0 ? s : String(v.substr(i));
}

String StringTools::rtrim(const String& s) {
  std::string_view v = s.view();
  size_t n = v.size();
  while (n > 0 && spaceCode(static_cast<unsigned char>(v[n - 1]))) --n;
  return n == v.size() ? s : String(v.substr(0, n));
}

String StringTools::trim(const String& s) { return ltrim(rtrim(s)); }

bool StringTools::endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string StringTools::replace(const String& s, std::string_view sub, std::string_view by) {
  std::string out;
  // Matches are taken from the left without overlap: "aaa" split at "aa" gives "" and "a", so
  // putting "b" between them makes "ba".
  auto parts = stringSplit(s, sub);
  const size_t bytes = s.view().size() + (parts.size() - 1) * by.size();
  WorkBudget::claim(bytes);
  out.reserve(bytes);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += by;
    out += parts[i].view();
  }
  return out;
}

namespace {
// The bytes of enough copies of `c` to pad `s` out to `length` units, claimed before
// they are made.
size_t claimPadding(const String& s, const String& c, int length) {
  const long need = long(length) - s.length();
  if (need <= 0) return 0;
  // Rounds up to whole copies, so c must not be empty. Padding "5" with "ab" to 4 units needs 3,
  // and (3 + 2 - 1) / 2 = 2 copies.
  const size_t copies = size_t((need + c.length() - 1) / c.length());
  const size_t bytes = copies * c.view().size();
  // The text itself is counted too, because the padded result holds a copy of it.
  WorkBudget::claim(bytes + s.view().size());
  return bytes;
}
}  // namespace

String StringTools::lpad(const String& s, const String& c, int length) {
  // An empty c would divide by zero in claimPadding and leave the loop below without progress.
  if (c.length() <= 0) return s;
  std::string pad;
  pad.reserve(claimPadding(s, c, length) + s.view().size());
  // In long: a length near the int range's ends must not overflow the count.
  long units = 0;
  const long need = long(length) - s.length();
  while (units < need) {
    pad += c.view();
    units += c.length();
  }
  // The loop added nothing, so the text already has the wanted length.
  if (pad.empty()) return s;
  pad.append(s.view());
  return String(std::move(pad));
}

String StringTools::rpad(const String& s, const String& c, int length) {
  if (c.length() <= 0) return s;
  const size_t padding = claimPadding(s, c, length);
  std::string out;
  out.reserve(s.view().size() + padding);
  out = s.view();
  long units = s.length();
  // Whole copies are added, so the result may end longer than asked: "5" padded with "ab" to 4
  // units ends at 5.
  while (units < length) {
    out += c.view();
    units += c.length();
  }
  return String(std::move(out));
}

std::string StringTools::lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string StringTools::hex(int value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  // Unsigned, so the shift below brings in zeros and the loop ends; -1 comes out as eight F's.
  auto v = static_cast<uint32_t>(value);
  std::string out;
  // The body runs once even for 0, which gives "0" rather than an empty string.
  do {
    out.insert(out.begin(), kDigits[v & 15]);
    v >>= 4;
  } while (v);
  // Compared as int, so a negative digits adds nothing. 255 with 4 digits gets two zeros: "00FF".
  if (digits > static_cast<int>(out.size())) out.insert(0, digits - out.size(), '0');
  return out;
}

std::string StringTools::urlEncode(std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that c >> 4 is an index from 0 to 15 for bytes of 0x80 and above as well; é
  // becomes %C3%A9.
  for (unsigned char c : s) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string StringTools::urlDecode(std::string_view s) {
  auto hexValue = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  // Checked only once everything is decoded, since one character may be spread over several
  // escapes, as in %C3%A9.
  if (!utf8::valid(out)) throw ScriptError("StringTools.urlDecode: the decoded text is not valid UTF-8");
  return out;
}

std::string StringTools::htmlEscape(std::string_view s, bool quotes) {
  std::string out;
  // Each source character is handled once and the output is not read again, so the '&' of an added
  // entity is not escaped a second time.
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += quotes ? "&quot;" : "\"";
        break;
      case '\'':
        out += quotes ? "&#039;" : "'";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string StringTools::htmlUnescape(std::string_view s) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'}, {"&#039;", '\''}, {"&amp;", '&'}};
  std::string out;
  // A single pass that never rereads its output: "&amp;amp;" becomes "&amp;", not "&". A '&' that
  // begins none of the listed entities is copied.
  for (size_t i = 0; i < s.size();) {
    bool done = false;
    if (s[i] == '&')
      for (auto& [entity, c] : kEntities)
        if (s.substr(i, entity.size()) == entity) {
          out += c;
          i += entity.size();
          done = true;
          break;
        }
    if (!done) out += s[i++];
  }
  return out;
}

int StringTools::fastCodeAt(const String& s, int index) {
  int c = s.charCodeAt(index);
  return c < 0 ? 0 : c;
}

}  // namespace runtime

VORTA_REGISTER_STATIC(runtime::StringTools, "StringTools") {
  using runtime::String;
  using T = runtime::StringTools;
  b.staticMethod("isSpace", &T::isSpace)
      .staticMethod("ltrim", &T::ltrim)
      .staticMethod("rtrim", &T::rtrim)
      .staticMethod("trim", &T::trim)
      .staticMethod("startsWith", [](const String& s, const String& x) { return T::startsWith(s.view(), x.view()); })
      .staticMethod("endsWith", [](const String& s, const String& x) { return T::endsWith(s.view(), x.view()); })
      .staticMethod("contains", [](const String& s, const String& x) { return T::contains(s.view(), x.view()); })
      .staticMethod("replace", [](const String& s, const String& sub,
                                  const String& by) { return T::replace(s, sub.view(), by.view()); })
      .staticMethod("lpad", &T::lpad)
      .staticMethod("rpad", &T::rpad)
      .staticMethod("hex", [](int v, int digits) { return T::hex(v, digits); })
      .staticMethod("urlEncode", [](const String& s) { return T::urlEncode(s.view()); })
      .staticMethod("urlDecode", [](const String& s) { return T::urlDecode(s.view()); })
      .staticMethod("htmlEscape", [](const String& s, bool quotes) { return T::htmlEscape(s.view(), quotes); })
      .staticMethod("htmlUnescape", [](const String& s) { return T::htmlUnescape(s.view()); })
      .staticMethod("fastCodeAt", &T::fastCodeAt)
      .staticMethod("unsafeCodeAt", &T::fastCodeAt)
      .staticMethod("isEof", &T::isEof)
      .staticMethod("iterator", [](const String& s) {
        // The position is shared because the two functions below are separate copies that must see
        // the same index. It steps by unit, so a character outside the 16-bit range yields two
        // codes.
        auto i = std::make_shared<int>(0);
        return runtime::make<runtime::Iterator>([s, i] { return *i < s.length(); },
                                                [s, i] { return runtime::Dynamic(s.charCodeAt((*i)++)); });
      });
}
