/*
 * Moves a number by the base class's scale and hands each value to the C++ callback first, then to
 * the script one. It names no target object, so cancelling or completing by object does not reach
 * it.
 */
#include "flixel/tweens/misc/NumTween.h"

#include "runtime/ClassBuilder.h"

namespace flixel::tweens::misc {

NumTween::NumTween(double from, double to, double duration, const TweenOptions& options)
    : FlxTween(options), value(from), from(from), to(to) {
  this->duration = duration;
}

void NumTween::apply() {
  value = from + (to - from) * scale;
  if (nativeOnValue) nativeOnValue(value);
  runtime::invoke(onValue, value);
}

void NumTween::destroy() {
  FlxTween::destroy();
  // Dropping the callbacks releases what they captured, which may include this tween.
  onValue = runtime::Dynamic();
  nativeOnValue = nullptr;
}

}  // namespace flixel::tweens::misc

VORTA_REGISTER(flixel::tweens::misc::NumTween, "flixel.tweens.misc.NumTween", flixel::tweens::FlxTween) {
  using flixel::tweens::misc::NumTween;
  b.readonly("value", &NumTween::value);
}
