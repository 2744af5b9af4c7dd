/*
 * Blends two ARGB colours by the scale the base class supplies and splits the result over the
 * sprite's colour and alpha fields. Without a sprite only color changes, for the owner to read.
 */
#include "flixel/tweens/misc/ColorTween.h"

#include "flixel/util/FlxColor.h"
#include "runtime/ClassBuilder.h"

namespace flixel::tweens::misc {

using util::FlxColor;

ColorTween::ColorTween(runtime::Object* sprite, double duration, int fromColor, int toColor,
                       const TweenOptions& options)
    : FlxTween(options), color(fromColor), startColor(fromColor), endColor(toColor), sprite_(sprite) {
  this->duration = duration;
}

void ColorTween::apply() {
  color = FlxColor::interpolate(startColor, endColor, scale);
  if (!sprite_) return;
  // Transparency goes to the alpha field alone. A blend of 0x80FF0000 writes the colour 0xFFFF0000
  // and an alpha of about 0.5.
  sprite_->setField("color", runtime::Dynamic(FlxColor::withAlpha(color, 255)));
  sprite_->setField("alpha", runtime::Dynamic(FlxColor::alphaFloat(color)));
}

void ColorTween::destroy() {
  FlxTween::destroy();
  sprite_.reset();
}

bool ColorTween::isTweenOf(const runtime::Object* target, std::string_view field) const {
  // One tween drives both fields, so cancelling by either name stops the colour and the alpha
  // together.
  return target && target == sprite_.get() && (field.empty() || field == "color" || field == "alpha");
}

}  // namespace flixel::tweens::misc

VORTA_REGISTER(flixel::tweens::misc::ColorTween, "flixel.tweens.misc.ColorTween", flixel::tweens::FlxTween) {
  using flixel::tweens::misc::ColorTween;
  b.readonly("color", &ColorTween::color)
      .readonly("startColor", &ColorTween::startColor)
      .readonly("endColor", &ColorTween::endColor);
}
