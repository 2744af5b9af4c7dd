/*
 * Turns the text of chart events into numbers, words and member writes. The number readers don't
 * throw: unreadable text becomes an empty optional or 0. The path write does throw, so its caller
 * must be ready to catch. Nothing is kept between calls.
 */
#include "states/EventValues.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "runtime/Object.h"
#include "runtime/StringTools.h"

namespace states {

std::optional<double> EventValues::number(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  char* end = nullptr;
  double v = std::strtod(start, &end);
  // An overflowing number such as "1e999" reads as infinity and is refused here.
  if (end == start || !std::isfinite(v)) return std::nullopt;
  // Hexadecimal and "inf"/"nan" forms are not chart numbers.
  for (const char* p = start; p < end; ++p)
    if (*p == 'x' || *p == 'X' || std::isalpha(static_cast<unsigned char>(*p)) && *p != 'e' && *p != 'E')
      return std::nullopt;
  return v;
}

int EventValues::leadingInt(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  char* end = nullptr;
  long v = std::strtol(start, &end, 10);
  // -2147483648 falls outside this range too and gives 0.
  if (end == start || v > 2147483647L || v < -2147483647L) return 0;
  return static_cast<int>(v);
}

std::string EventValues::lower(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  // Text of blanks alone has no first character to cut from, so it becomes empty before substr is
  // reached.
  std::string out = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
  return runtime::StringTools::lower(out);
}

std::pair<double, double> EventValues::pair(const std::string& text) {
  // Only the first comma splits: in "0.5, 0.02, 3" the second part is " 0.02, 3", which reads as
  // 0.02.
  size_t comma = text.find(',');
  std::string a = comma == std::string::npos ? text : text.substr(0, comma);
  std::string b = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  return {number(a).value_or(0), number(b).value_or(0)};
}

void EventValues::setProperty(const runtime::Dynamic& root, const std::string& path, const std::string& value) {
  runtime::Dynamic target = root;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    runtime::Object* obj = target.asObject();
    if (!obj) throw std::runtime_error("Null Object Reference");
    if (dot == std::string::npos) {
      if (!obj->hasField(part)) throw std::runtime_error("Invalid field:" + part);
      obj->setField(part, runtime::Dynamic(value));
      return;
    }
    // For "a.b" the first turn fetches a, the second checks and writes b. A null a is caught at
    // the top of that second turn.
    target = obj->getField(part);
    start = dot + 1;
  }
}

}  // namespace states
