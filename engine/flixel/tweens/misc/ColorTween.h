#pragma once
// A colour blend between two ARGB colours; with a sprite, its colour (opaque RGB) and
// its alpha (the blend's alpha) move together.
#include "flixel/tweens/FlxTween.h"

namespace flixel::tweens::misc {

class ColorTween : public FlxTween {
  VORTA_CLASS(ColorTween)

  ColorTween(runtime::Object* sprite, double duration, int fromColor, int toColor, const TweenOptions& options);

  void destroy() override;
  bool isTweenOf(const runtime::Object* target, std::string_view field) const override;

  int color = 0;
  int startColor = 0;
  int endColor = 0;

 protected:
  void apply() override;

 private:
  runtime::Ref<runtime::Object> sprite_;
};

}  // namespace flixel::tweens::misc
