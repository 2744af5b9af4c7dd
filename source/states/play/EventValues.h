#pragma once
// How the built-in events read their text values: numbers, leading integers, target
// words and "duration, intensity" pairs.
#include <optional>
#include <string>
#include <utility>

#include "runtime/Dynamic.h"

namespace states {

class EventValues {
 public:
  // The leading decimal number of the text (blanks before it allowed); none when the
  // text does not start with one.
  static std::optional<double> number(const std::string& text);
  // The leading integer, 0 when there is none.
  static int leadingInt(const std::string& text);
  static std::string lower(const std::string& text);
  // "0.5, 0.02" as (0.5, 0.02); a missing part or a non-number is 0.
  static std::pair<double, double> pair(const std::string& text);
};

}  // namespace states
