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
    dance(true);
    heyTimer = 0;
  }
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::MallCrowd, "states.stages.objects.MallCrowd", ::objects::BGSprite) {
  using runtime::Dynamic;
  using runtime::detail::argAt;
  using states::stages::objects::MallCrowd;
  // Every argument may be left out or null.
  b.ctor([](runtime::Args a) {
     auto text = [&](size_t i, const char* def) {
       return argAt(a, i).isNull() ? std::string(def) : argAt(a, i).toString();
     };
     return Dynamic(runtime::make<MallCrowd>(runtime::detail::numberArg(a, 0, 0), runtime::detail::numberArg(a, 1, 0),
                                             text(2, "christmas/bottomBop"), text(3, "Bottom Level Boppers Idle"),
                                             text(4, "Bottom Level Boppers HEY")));
   }).field("heyTimer", &MallCrowd::heyTimer);
}
