#pragma once
// A plain number moving between two values; `value` holds it, onValue receives it.
#include <functional>

#include "flixel/tweens/FlxTween.h"

namespace flixel::tweens::misc {

class NumTween : public FlxTween {
  VORTA_CLASS(NumTween)

  NumTween(double from, double to, double duration, const TweenOptions& options);

  void destroy() override;

  double value = 0;
  double from = 0;
  double to = 0;
  runtime::Dynamic onValue;                   // a script function of one number
  std::function<void(double)> nativeOnValue;  // or a C++ one

 protected:
  void apply() override;
};

}  // namespace flixel::tweens::misc
