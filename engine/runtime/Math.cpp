/*
 * Implements the rounding, comparison and random functions of Math and registers them, with
 * constants and standard library functions, under the name scripts of the runtime look up.
 * Functions with rules of their own come from runtime::Math; the others are bound straight to
 * their std counterparts.
 */
#include "runtime/Math.h"

#include <cmath>
#include <limits>
#include <random>

#include "runtime/ClassBuilder.h"

namespace runtime {

// The engine is seeded once, on the first call, and later calls carry on its sequence.
double Math::random() {
  static std::mt19937_64 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double Math::fround(double v) { return std::floor(v + 0.5); }
// Going through Dynamic leaves NaN and values too large for an int to toInt; a plain cast is
// undefined for them.
int Math::round(double v) { return Dynamic(fround(v)).toInt(); }
int Math::floor(double v) { return Dynamic(std::floor(v)).toInt(); }
int Math::ceil(double v) { return Dynamic(std::ceil(v)).toInt(); }

double Math::min(double a, double b) {
  // Comparisons with NaN are false, so without this test min(NaN, 1) would give 1 but min(1, NaN)
  // would give NaN.
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return a < b ? a : b;
}

double Math::max(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return a > b ? a : b;
}

}  // namespace runtime

VORTA_REGISTER_STATIC(runtime::Math, "Math") {
  using M = runtime::Math;
  using Fn = double (*)(double);
  // The std functions are overloaded, so the casts to Fn pick the double version.
  b.constant("PI", runtime::Dynamic(M_PI))
      .constant("NaN", runtime::Dynamic(std::numeric_limits<double>::quiet_NaN()))
      .constant("POSITIVE_INFINITY", runtime::Dynamic(std::numeric_limits<double>::infinity()))
      .constant("NEGATIVE_INFINITY", runtime::Dynamic(-std::numeric_limits<double>::infinity()))
      .staticMethod("abs", static_cast<Fn>(std::fabs))
      .staticMethod("min", &M::min)
      .staticMethod("max", &M::max)
      .staticMethod("sin", static_cast<Fn>(std::sin))
      .staticMethod("cos", static_cast<Fn>(std::cos))
      .staticMethod("tan", static_cast<Fn>(std::tan))
      .staticMethod("asin", static_cast<Fn>(std::asin))
      .staticMethod("acos", static_cast<Fn>(std::acos))
      .staticMethod("atan", static_cast<Fn>(std::atan))
      .staticMethod("atan2", static_cast<double (*)(double, double)>(std::atan2))
      .staticMethod("exp", static_cast<Fn>(std::exp))
      .staticMethod("log", static_cast<Fn>(std::log))
      .staticMethod("pow", static_cast<double (*)(double, double)>(std::pow))
      .staticMethod("sqrt", static_cast<Fn>(std::sqrt))
      .staticMethod("round", &M::round)
      .staticMethod("floor", &M::floor)
      .staticMethod("ceil", &M::ceil)
      .staticMethod("fround", &M::fround)
      .staticMethod("ffloor", static_cast<Fn>(std::floor))
      .staticMethod("fceil", static_cast<Fn>(std::ceil))
      .staticMethod("random", &M::random)
      .staticMethod("isNaN", [](double v) { return std::isnan(v); })
      .staticMethod("isFinite", [](double v) { return std::isfinite(v); });
}
