#pragma once
// An angle in degrees between two values; with a sprite, its `angle` follows.
#include "flixel/tweens/FlxTween.h"

namespace flixel::tweens::misc {

class AngleTween : public FlxTween {
  VORTA_CLASS(AngleTween)

  AngleTween(runtime::Object* sprite, double fromAngle, double toAngle, double duration, const TweenOptions& options);

  void destroy() override;
  bool isTweenOf(const runtime::Object* target, std::string_view field) const override;

  double angle = 0;
  double startAngle = 0;
  double endAngle = 0;

 protected:
  void apply() override;

 private:
  runtime::Ref<runtime::Object> sprite_;
};

}  // namespace flixel::tweens::misc
