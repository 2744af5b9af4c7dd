/*
 * Reads event text leniently: text that does not fit gives no number, 0 or an empty string rather
 * than an error.
 */
#include "states/play/EventValues.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/StringTools.h"

namespace states {

std::optional<double> EventValues::number(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  char* end = nullptr;
  double v = std::strtod(start, &end);
  // Text with no number at its start leaves end at start. The finite test drops "inf", "nan" and
  // overflow such as "1e999".
  if (end == start || !std::isfinite(v)) return std::nullopt;
  // Hexadecimal and "inf"/"nan" forms are not chart numbers.
  for (const char* p = start; p < end; ++p)
    if (*p == 'x' || *p == 'X' || (std::isalpha(static_cast<unsigned char>(*p)) && *p != 'e' && *p != 'E'))
      return std::nullopt;
  return v;
}

int EventValues::leadingInt(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  char* end = nullptr;
  long v = std::strtol(start, &end, 10);
  // A value beyond the int range counts as no number, so it gives 0 and is not clamped.
  if (end == start || v > 2147483647L || v < -2147483647L) return 0;
  return static_cast<int>(v);
}

std::string EventValues::lower(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  // Blank text has no first character to keep and gives an empty string.
  std::string out = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
  return runtime::StringTools::lower(out);
}

std::pair<double, double> EventValues::pair(const std::string& text) {
  // Only the first comma splits, so "1,2,3" reads as 1 and 2.
  size_t comma = text.find(',');
  std::string a = comma == std::string::npos ? text : text.substr(0, comma);
  std::string b = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  return {number(a).value_or(0), number(b).value_or(0)};
}

}  // namespace states
