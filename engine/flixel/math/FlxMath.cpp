/*
 * Numeric helpers that keep no state between calls, followed by the table that exposes them to
 * scripts. The helpers work in doubles, except wrap, which works on integers and is the one that
 * throws here. The inline helpers from the header are registered in the same table.
 */
#include "flixel/math/FlxMath.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace flixel::math {

double FlxMath::bound(double value, std::optional<double> min, std::optional<double> max) {
  // The upper bound is applied last, so it wins when the bounds cross: value 5 with min 10 and max
  // 3 becomes 10, then 3.
  double lower = min && value < *min ? *min : value;
  return max && lower > *max ? *max : lower;
}

double FlxMath::roundDecimal(double value, int precision) {
  double mult = std::pow(10.0, precision);
  // Floor after adding a half sends negative halves upward too: -2.5 at precision 0 gives -2, not
  // -3.
  return std::floor(value * mult + 0.5) / mult;
}

double FlxMath::remapToRange(double value, double start1, double stop1, double start2, double stop2) {
  return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
}

int FlxMath::wrap(int value, int min, int max) {
  // Counted in 64 bits because the span of the full int range is 2^32.
  int64_t range = int64_t(max) - min + 1;
  if (range <= 0) throw runtime::ScriptError("Mod by 0 Error.");
  int64_t v = value;
  // The % operator keeps the sign of its left side, so a value below min is first lifted by whole
  // ranges. For -9 in 0..3 the range is 4, the lift is 4 * (9 / 4 + 1) = 12, and the result is 3.
  if (v < min) v += range * ((min - v) / range + 1);
  return static_cast<int>(min + (v - min) % range);
}

bool FlxMath::equal(double a, double b, double diff) { return std::fabs(a - b) <= diff; }

double FlxMath::maxAdd(double value, double amount, double max, double min) {
  value += amount;
  if (value > max)
    value = max;
  else if (value <= min)
    value = min;
  return value;
}

double FlxMath::vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

bool FlxMath::pointInCoordinates(double px, double py, double rx, double ry, double rw, double rh) {
  // All four edges count as inside.
  return px >= rx && px <= rx + rw && py >= ry && py <= ry + rh;
}

}  // namespace flixel::math

// A function pointer carries no C++ default arguments, so the default for equal is repeated here
// and has to follow the header.
VORTA_REGISTER_STATIC(flixel::math::FlxMath, "flixel.math.FlxMath") {
  using flixel::math::FlxMath;
  using runtime::arg;
  using runtime::Dynamic;
  b.constant("EPSILON", Dynamic(FlxMath::EPSILON))
      .constant("MAX_VALUE_INT", Dynamic(FlxMath::MAX_VALUE_INT))
      .constant("MIN_VALUE_INT", Dynamic(FlxMath::MIN_VALUE_INT))
      .constant("MAX_VALUE_FLOAT", Dynamic(1.79e+308))
      .constant("MIN_VALUE_FLOAT", Dynamic(0.0000000000000001))
      .staticMethod("lerp", &FlxMath::lerp)
      .staticMethod("bound", &FlxMath::bound, arg("value"), arg("min") = nullptr, arg("max") = nullptr)
      .staticMethod("roundDecimal", &FlxMath::roundDecimal)
      .staticMethod("remapToRange", &FlxMath::remapToRange)
      .staticMethod("wrap", &FlxMath::wrap)
      .staticMethod("inBounds", &FlxMath::inBounds)
      .staticMethod("equal", &FlxMath::equal, arg("aValueA"), arg("aValueB"), arg("aDiff") = FlxMath::EPSILON)
      .staticMethod("signOf", &FlxMath::signOf)
      .staticMethod("isOdd", &FlxMath::isOdd)
      .staticMethod("isEven", &FlxMath::isEven)
      .staticMethod("numericComparison", &FlxMath::numericComparison)
      .staticMethod("maxAdd", &FlxMath::maxAdd)
      .staticMethod("vectorLength", &FlxMath::vectorLength)
      .staticMethod("dotProduct", &FlxMath::dotProduct)
      .staticMethod("pointInCoordinates", &FlxMath::pointInCoordinates);
}
