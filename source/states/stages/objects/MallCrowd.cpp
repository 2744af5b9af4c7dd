/*
 * Lets a cheer block the idle bop while heyTimer is above zero. Code that plays "hey" must set the
 * timer too, or the next dance() can replace the cheer.
 */
#include "states/stages/objects/MallCrowd.h"

#include "flixel/animation/FlxAnimationController.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"
#include "states/stages/PropKit.h"

namespace states::stages::objects {

MallCrowd::MallCrowd(double x, double y, const std::string& sprite, const std::string& idle, const std::string& hey)
    : BGSprite(runtime::Dynamic(sprite), x, y, 0.9, 0.9, PropKit::names({idle.c_str()})) {
  animation->addByPrefix("hey", hey, 24, false);
  antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
}

void MallCrowd::dance(bool force) {
  if (heyTimer > 0) return;
  BGSprite::dance(force);
}

void MallCrowd::update(double elapsed) {
  BGSprite::update(elapsed);
  if (heyTimer <= 0) return;
  heyTimer -= elapsed;
  if (heyTimer <= 0) {
    // The timer is already zero or below here, so the check in dance() lets this call through.
    // With 0.01 left and a frame of 0.016 it is -0.006, which is then reset to 0.
    dance(true);
    heyTimer = 0;
  }
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::MallCrowd, "states.stages.objects.MallCrowd", ::objects::BGSprite) {
  using runtime::arg;
  using states::stages::objects::MallCrowd;
  b.ctor<double, double, const std::string&, const std::string&, const std::string&>(
       arg("x") = 0, arg("y") = 0, arg("sprite") = "christmas/bottomBop", arg("idle") = "Bottom Level Boppers Idle",
       arg("hey") = "Bottom Level Boppers HEY")
      .field("heyTimer", &MallCrowd::heyTimer);
}
