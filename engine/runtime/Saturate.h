#pragma once
// Where numbers from data files and scripts become integers: a plain cast of a value
// out of the integer's range (1e308, -1e9 times a width, Infinity) is undefined, so
// these clamp to the nearest end of the range and read NaN as 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace runtime {

template <class Int = int>
Int saturatingInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  // The largest double below the integer's maximum plus one (exact for 32 and 64 bits).
  constexpr double hi = -lo;
  if (v <= lo) return std::numeric_limits<Int>::min();
  if (v >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

}  // namespace runtime
