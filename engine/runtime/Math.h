#pragma once
// The language's Math class. Rounding functions give Int (round is floor(x + 0.5));
// the f-prefixed ones keep Float. min and max give NaN when either side is NaN.
namespace runtime {

class Math {
 public:
  static double random();  // [0, 1)
  static int round(double v);
  static int floor(double v);
  static int ceil(double v);
  static double fround(double v);
  static double min(double a, double b);
  static double max(double a, double b);
};

}  // namespace runtime
