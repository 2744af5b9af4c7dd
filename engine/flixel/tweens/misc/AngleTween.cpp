/*
 * Moves an angle in a straight line between two values and writes it to the sprite, if there is
 * one. The base class works out scale and calls apply() with it.
 */
#include "flixel/tweens/misc/AngleTween.h"

#include "runtime/ClassBuilder.h"

namespace flixel::tweens::misc {

AngleTween::AngleTween(runtime::Object* sprite, double fromAngle, double toAngle, double duration,
                       const TweenOptions& options)
    : FlxTween(options), angle(fromAngle), startAngle(fromAngle), endAngle(toAngle), sprite_(sprite) {
  this->duration = duration;
}

void AngleTween::apply() {
  // The path is plain arithmetic and does not look for the shorter turn: 350 to 10 passes 180 half
  // way.
  angle = startAngle + (endAngle - startAngle) * scale;
  if (sprite_) sprite_->setField("angle", runtime::Dynamic(angle));
}

void AngleTween::destroy() {
  FlxTween::destroy();
  sprite_.reset();
}

bool AngleTween::isTweenOf(const runtime::Object* target, std::string_view field) const {
  // Without a sprite, sprite_ is null too, so a null target must be refused before the comparison
  // or it would match.
  return target && target == sprite_.get() && (field.empty() || field == "angle");
}

}  // namespace flixel::tweens::misc

VORTA_REGISTER(flixel::tweens::misc::AngleTween, "flixel.tweens.misc.AngleTween", flixel::tweens::FlxTween) {
  using flixel::tweens::misc::AngleTween;
  b.readonly("angle", &AngleTween::angle);
}
