#pragma once
// Easing curves: t in 0..1 to progress (0 at 0, 1 at 1; back and elastic overshoot on
// the way). Scripts read them as function values, e.g. FlxEase.quadOut.
#include "runtime/Dynamic.h"

namespace flixel::tweens {

using EaseFunction = double (*)(double);

class FlxEase {
 public:
  static double linear(double t);
  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);
  static double cubeIn(double t);
  static double cubeOut(double t);
  static double cubeInOut(double t);
  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);
  static double quintIn(double t);
  static double quintOut(double t);
  static double quintInOut(double t);
  static double smoothStepIn(double t);
  static double smoothStepOut(double t);
  static double smoothStepInOut(double t);
  static double smootherStepIn(double t);
  static double smootherStepOut(double t);
  static double smootherStepInOut(double t);
  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);
  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);
  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);
  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);
  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);

  // The curve of that exact name ("quadOut"), or null.
  static EaseFunction byName(std::string_view name);
  // The script value of a curve (a function object, one per curve).
  static runtime::Dynamic value(EaseFunction ease);
  // The curve behind a script value made by value(); null for other values.
  static EaseFunction fromValue(const runtime::Dynamic& v);
};

}  // namespace flixel::tweens
