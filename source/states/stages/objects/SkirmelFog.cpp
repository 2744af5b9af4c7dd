/*
 * Builds a group that starts fully transparent and holds two smoke banks, the left one drifting
 * right and the mirrored right one drifting left, with height, size and speed varied at random.
 */
#include "states/stages/objects/SkirmelFog.h"

#include "flixel/FlxG.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"
#include "states/stages/PropKit.h"

namespace states::stages::objects {

SkirmelFog::SkirmelFog() {
  setAlpha(0);
  // Set while the group is empty: the banks keep their own blending.
  setBlend(openfl::display::BlendMode::ADD);
  auto& random = *flixel::FlxG::random;
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? -1350 : 1750;
    auto bank = PropKit::prop("smoke", x, 660 + random.floatRange(-20, 20));
    PropKit::widen(*bank, random.floatRange(1.1, 1.22));
    bank->velocity->x = side == 0 ? random.floatRange(15, 22) : random.floatRange(-22, -15);
    // Velocity is applied in a sprite's update, which groups skip for inactive members, so the
    // drift depends on this flag.
    bank->active = true;
    bank->flipX = side == 1;
    bank->antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
    add(bank.get());
  }
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::SkirmelFog, "states.stages.objects.SkirmelFog", flixel::group::FlxSpriteGroup) {
  b.ctor<>();
}
