#pragma once
// How the built-in events read their text values: numbers, leading integers, target
// words, "duration, intensity" pairs, and the "Set Property" path write.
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
  // Writes the member named by the dotted path (from `root`) with the text value. Throws
  // a runtime error naming what failed: a null object on the way, or a member the
  // object does not have.
  static void setProperty(const runtime::Dynamic& root, const std::string& path, const std::string& value);
};

}  // namespace states
