#pragma once
// Small numeric helpers the game and scripts use (flixel.math.FlxMath).
#include <cstdint>
#include <optional>

namespace flixel::math {

class FlxMath {
 public:
  static constexpr double EPSILON = 0.0000001;
  static constexpr int MAX_VALUE_INT = 0x7FFFFFFF;
  static constexpr int MIN_VALUE_INT = -0x7FFFFFFF;

  static double lerp(double a, double b, double ratio) { return a + ratio * (b - a); }
  // Clamps to the bounds that are given.
  static double bound(double value, std::optional<double> min, std::optional<double> max);
  // Rounded to `precision` decimals, halves upward.
  static double roundDecimal(double value, int precision);
  // Maps value from [start1, stop1] to [start2, stop2], unclamped.
  static double remapToRange(double value, double start1, double stop1, double start2, double stop2);
  // An integer wrapped into [min, max]; an empty range (max < min) raises the
  // script-visible "Mod by 0 Error.".
  static int wrap(int value, int min, int max);
  static bool inBounds(double value, double min, double max) { return value >= min && value <= max; }
  static bool equal(double a, double b, double diff = EPSILON);
  static int signOf(double v) { return v < 0 ? -1 : 1; }
  static bool isOdd(double n) { return (static_cast<int64_t>(n) & 1) != 0; }
  static bool isEven(double n) { return !isOdd(n); }
  static int numericComparison(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }
  static double maxAdd(double value, double amount, double max, double min = 0);
  static double vectorLength(double dx, double dy);
  static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
  static bool pointInCoordinates(double px, double py, double rx, double ry, double rw, double rh);
};

}  // namespace flixel::math
