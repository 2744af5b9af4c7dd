/*
 * Computes easing curves as plain functions of one double and offers them to scripts as function
 * objects. The kEases table ties names to functions and feeds both byName() and the registration
 * at the end, so a curve left out of it can't be reached by name. value() wraps a curve in a
 * cached EaseValue and fromValue() takes the pointer back out, which lets a tween call the curve
 * without going through a script call.
 */
#include "flixel/tweens/FlxEase.h"

#include <cmath>
#include <numbers>

#include "runtime/ClassBuilder.h"

namespace flixel::tweens {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2;
constexpr double kBack = 1.70158;
// Length of one swing in units of t, so elasticWave goes through two and a half swings between 0
// and 1.
constexpr double kElasticPeriod = 0.4;
// Bounce segments: four arcs of a ball dropped on the floor, each lower than the last.
constexpr double kB1 = 1 / 2.75, kB2 = 2 / 2.75, kB3 = 1.5 / 2.75, kB4 = 2.5 / 2.75, kB5 = 2.25 / 2.75,
                 kB6 = 2.625 / 2.75;

// A curve as a script function; the tween machinery calls the C++ function directly.
class EaseValue : public runtime::Function {
 public:
  explicit EaseValue(EaseFunction fn) : fn(fn) {}
  runtime::Dynamic call(runtime::Args args) override {
    // A call without arguments evaluates the curve at 0; arguments after the first are ignored.
    return runtime::Dynamic(fn(args.empty() ? 0 : args[0].toFloat()));
  }
  int arity() const override { return 1; }
  EaseFunction fn;
};

struct Named {
  const char* name;
  EaseFunction fn;
};
// The names double as script constants, so renaming an entry breaks scripts that use it. byName()
// returns the first match, so names must stay unique.
const Named kEases[] = {
    {"linear", &FlxEase::linear},
    {"quadIn", &FlxEase::quadIn},
    {"quadOut", &FlxEase::quadOut},
    {"quadInOut", &FlxEase::quadInOut},
    {"cubeIn", &FlxEase::cubeIn},
    {"cubeOut", &FlxEase::cubeOut},
    {"cubeInOut", &FlxEase::cubeInOut},
    {"quartIn", &FlxEase::quartIn},
    {"quartOut", &FlxEase::quartOut},
    {"quartInOut", &FlxEase::quartInOut},
    {"quintIn", &FlxEase::quintIn},
    {"quintOut", &FlxEase::quintOut},
    {"quintInOut", &FlxEase::quintInOut},
    {"smoothStepIn", &FlxEase::smoothStepIn},
    {"smoothStepOut", &FlxEase::smoothStepOut},
    {"smoothStepInOut", &FlxEase::smoothStepInOut},
    {"smootherStepIn", &FlxEase::smootherStepIn},
    {"smootherStepOut", &FlxEase::smootherStepOut},
    {"smootherStepInOut", &FlxEase::smootherStepInOut},
    {"sineIn", &FlxEase::sineIn},
    {"sineOut", &FlxEase::sineOut},
    {"sineInOut", &FlxEase::sineInOut},
    {"bounceIn", &FlxEase::bounceIn},
    {"bounceOut", &FlxEase::bounceOut},
    {"bounceInOut", &FlxEase::bounceInOut},
    {"circIn", &FlxEase::circIn},
    {"circOut", &FlxEase::circOut},
    {"circInOut", &FlxEase::circInOut},
    {"expoIn", &FlxEase::expoIn},
    {"expoOut", &FlxEase::expoOut},
    {"expoInOut", &FlxEase::expoInOut},
    {"backIn", &FlxEase::backIn},
    {"backOut", &FlxEase::backOut},
    {"backInOut", &FlxEase::backInOut},
    {"elasticIn", &FlxEase::elasticIn},
    {"elasticOut", &FlxEase::elasticOut},
    {"elasticInOut", &FlxEase::elasticInOut},
};

// The shift by a quarter period puts the wave at -1 for t = 0, as sin(-0.1 * 2 * pi / 0.4) =
// sin(-pi / 2). elasticOut therefore leaves 0, and elasticIn arrives at 1, without a jump.
double elasticWave(double t) { return std::sin((t - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod); }

}  // namespace

double FlxEase::linear(double t) { return t; }
double FlxEase::quadIn(double t) { return t * t; }
double FlxEase::quadOut(double t) { return -t * (t - 2); }
double FlxEase::quadInOut(double t) { return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2; }
double FlxEase::cubeIn(double t) { return t * t * t; }
double FlxEase::cubeOut(double t) { return 1 + (t - 1) * (t - 1) * (t - 1); }
double FlxEase::cubeInOut(double t) { return t <= 0.5 ? t * t * t * 4 : 1 + (t - 1) * (t - 1) * (t - 1) * 4; }
double FlxEase::quartIn(double t) { return t * t * t * t; }
double FlxEase::quartOut(double t) { return 1 - std::pow(t - 1, 4); }
double FlxEase::quartInOut(double t) { return t <= 0.5 ? std::pow(t, 4) * 8 : (1 - std::pow(t * 2 - 2, 4)) / 2 + 0.5; }
double FlxEase::quintIn(double t) { return std::pow(t, 5); }
double FlxEase::quintOut(double t) { return std::pow(t - 1, 5) + 1; }
double FlxEase::quintInOut(double t) {
  t *= 2;
  return t < 1 ? std::pow(t, 5) / 2 : (std::pow(t - 2, 5) + 2) / 2;
}
// Stretches the first half of the S-curve over the whole range: at t = 1 it reads the midpoint,
// 0.5, and doubles it to 1. smoothStepOut does the same with the second half.
double FlxEase::smoothStepIn(double t) { return 2 * smoothStepInOut(t / 2); }
double FlxEase::smoothStepOut(double t) { return 2 * smoothStepInOut(t / 2 + 0.5) - 1; }
double FlxEase::smoothStepInOut(double t) { return t * t * (t * -2 + 3); }
double FlxEase::smootherStepIn(double t) { return 2 * smootherStepInOut(t / 2); }
double FlxEase::smootherStepOut(double t) { return 2 * smootherStepInOut(t / 2 + 0.5) - 1; }
double FlxEase::smootherStepInOut(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double FlxEase::sineIn(double t) { return -std::cos(kHalfPi * t) + 1; }
double FlxEase::sineOut(double t) { return std::sin(kHalfPi * t); }
double FlxEase::sineInOut(double t) { return -std::cos(kPi * t) / 2 + 0.5; }
double FlxEase::bounceIn(double t) { return 1 - bounceOut(1 - t); }
// The factor 7.5625 is 2.75 squared, so each arc is back at 1 where the next one begins. The
// second arc, for example, has its low point of 0.75 at kB3 and reaches 0.25 + 0.75 = 1 at kB2.
// The tests rely on running in ascending order.
double FlxEase::bounceOut(double t) {
  if (t < kB1) return 7.5625 * t * t;
  if (t < kB2) return 7.5625 * (t - kB3) * (t - kB3) + 0.75;
  if (t < kB4) return 7.5625 * (t - kB5) * (t - kB5) + 0.9375;
  return 7.5625 * (t - kB6) * (t - kB6) + 0.984375;
}
double FlxEase::bounceInOut(double t) {
  return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
}
// The max() keeps the square root real when t strays past 1: at t = 1.1 its argument would be
// -0.21 and the result NaN, while now the curve stays at 1.
double FlxEase::circIn(double t) { return -(std::sqrt(std::max(0.0, 1 - t * t)) - 1); }
double FlxEase::circOut(double t) { return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1))); }
double FlxEase::circInOut(double t) {
  return t <= 0.5 ? (std::sqrt(std::max(0.0, 1 - t * t * 4)) - 1) / -2
                  : (std::sqrt(std::max(0.0, 1 - (t * 2 - 2) * (t * 2 - 2))) + 1) / 2;
}
// The exponential curves never reach their ends on their own; pin them so a tween at
// rest sits exactly on its start or end value.
double FlxEase::expoIn(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double FlxEase::expoOut(double t) { return t >= 1 ? 1 : -std::pow(2, -10 * t) + 1; }
double FlxEase::expoInOut(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? std::pow(2, 10 * (t * 2 - 1)) / 2 : (-std::pow(2, -10 * (t * 2 - 1)) + 2) / 2;
}
double FlxEase::backIn(double t) { return t * t * ((kBack + 1) * t - kBack); }
double FlxEase::backOut(double t) {
  t -= 1;
  return 1 + t * t * ((kBack + 1) * t + kBack);
}
double FlxEase::backInOut(double t) {
  // Each half is drawn at half height, which would also halve the overshoot; the larger factor,
  // about 2.59, brings it back to roughly 0.1.
  constexpr double s = kBack * 1.525;
  t *= 2;
  if (t < 1) return t * t * ((s + 1) * t - s) / 2;
  t -= 2;
  return (t * t * ((s + 1) * t + s) + 2) / 2;
}
double FlxEase::elasticIn(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::pow(2, 10 * (t - 1)) * elasticWave(t - 1);
}
double FlxEase::elasticOut(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2, -10 * t) * elasticWave(t) + 1;
}
double FlxEase::elasticInOut(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 0.5) return -0.5 * std::pow(2, 10 * (t * 2 - 1)) * elasticWave(t * 2 - 1);
  return std::pow(2, -10 * (t * 2 - 1)) * elasticWave(t * 2 - 1) * 0.5 + 1;
}

EaseFunction FlxEase::byName(std::string_view name) {
  for (const auto& e : kEases)
    if (name == e.name) return e.fn;
  return nullptr;
}

// The list is allocated on first use and never freed, so a wrapper keeps its identity for as long
// as the process runs. A null curve gives a null value.
runtime::Dynamic FlxEase::value(EaseFunction ease) {
  if (!ease) return runtime::Dynamic();
  // One function object per curve, so scripts can compare eases by identity.
  static auto* values = new std::vector<std::pair<EaseFunction, runtime::Ref<EaseValue>>>();
  for (auto& [fn, v] : *values)
    if (fn == ease) return runtime::Dynamic(v);
  values->emplace_back(ease, runtime::make<EaseValue>(ease));
  return runtime::Dynamic(values->back().second);
}

// TweenOptions::from() relies on the null result to tell a script's own function from a native
// curve.
EaseFunction FlxEase::fromValue(const runtime::Dynamic& v) {
  auto* e = v.as<EaseValue>();
  return e ? e->fn : nullptr;
}

}  // namespace flixel::tweens

VORTA_REGISTER_STATIC(flixel::tweens::FlxEase, "flixel.tweens.FlxEase") {
  using flixel::tweens::FlxEase;
  // Going through value() publishes the same objects that a tween's ease property returns, so a
  // script can compare that property with these constants.
  for (const auto& e : flixel::tweens::kEases) b.constant(e.name, FlxEase::value(e.fn));
}
