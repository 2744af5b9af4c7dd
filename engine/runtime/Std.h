#pragma once
// The language's standard conversions: Std.string, Std.int, Std.parseInt,
// Std.parseFloat, Std.isOfType, Std.random.
#include <optional>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

class Std {
 public:
  static std::string string(const Dynamic& v) { return v.toString(); }
  // Truncates toward zero.
  static int toInt(double v) { return Dynamic(v).toInt(); }
  // Leading white space skipped, optional sign, "0x"/"0X" for hexadecimal, then digits
  // up to the first other character ("12abc" gives 12). No digits gives nothing.
  // Values past 32 bits wrap, so "0xFFFFFFFF" is -1.
  static std::optional<int> parseInt(std::string_view text);
  // Leading white space skipped, then the longest decimal number ("1e3", ".5", "2.5px"
  // gives 2.5); NaN when there is none.
  static double parseFloat(std::string_view text);
  // Whether v is an instance of the class or enumeration value `type` (a class value,
  // the basic classes Int, Float, Bool, String, Dynamic, Array, or an enumeration).
  static bool isOfType(const Dynamic& v, const Dynamic& type);
  // A whole number in [0, max); 0 when max <= 1.
  static int random(int max);
};

}  // namespace runtime
