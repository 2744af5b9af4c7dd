#pragma once
// The language's StringTools helpers. Positions are UTF-16 units.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

class StringTools {
 public:
  // Tab, line feed, vertical tab, form feed, carriage return and space.
  static bool isSpace(const String& s, int pos);
  static String ltrim(const String& s);
  static String rtrim(const String& s);
  static String trim(const String& s);
  static bool startsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }
  static bool endsWith(std::string_view s, std::string_view end);
  static bool contains(std::string_view s, std::string_view value) { return s.find(value) != std::string_view::npos; }
  // Every occurrence; an empty `sub` puts `by` between all characters.
  static std::string replace(const String& s, std::string_view sub, std::string_view by);
  // Pads with whole copies of `c` until at least `length` units (nothing when c is empty).
  static String lpad(const String& s, const String& c, int length);
  static String rpad(const String& s, const String& c, int length);
  // ASCII letters lower-cased, every other byte kept (file names, keys, option names).
  static std::string lower(std::string_view s);
  // Upper-case hexadecimal of the 32-bit pattern, zero-padded to `digits`.
  static std::string hex(int value, int digits = 0);
  // Percent-encoding of every byte except letters, digits and -_.!~*'().
  static std::string urlEncode(std::string_view s);
  // Decodes %XX and '+'; raises a ScriptError when the result is not valid UTF-8.
  static std::string urlDecode(std::string_view s);
  static std::string htmlEscape(std::string_view s, bool quotes = false);
  static std::string htmlUnescape(std::string_view s);
  // charCodeAt that gives 0 (the end marker isEof tests) out of range.
  static int fastCodeAt(const String& s, int index);
  static bool isEof(int c) { return c == 0; }
};

}  // namespace runtime
