/*
 * Moves the tank by working out its place from one growing angle in each update, so no position
 * error builds up.
 */
#include "states/stages/objects/BackgroundTank.h"

#include <cmath>
#include <numbers>

#include "flixel/FlxG.h"
#include "objects/PlayStateLink.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace states::stages::objects {

using runtime::Dynamic;

BackgroundTank::BackgroundTank()
    : BGSprite(Dynamic("tankRolling"), 0, 0, 0.5, 0.5,
               Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic("BG tank w lighting")})), true) {
  // At 5 to 7 degrees a second a full round takes between 72 and about 51 seconds.
  tankSpeed = flixel::FlxG::random->floatRange(5, 7);
  tankAngle = flixel::FlxG::random->intRange(-90, 45);
  antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
}

void BackgroundTank::update(double elapsed) {
  BGSprite::update(elapsed);
  tankAngle += elapsed * tankSpeed;
  angle = tankAngle - 90 + 15;
  // Half a turn is added, so angle 0 is the left end: x = 400 - 1500 = -1100, y = 1300. At 90 the
  // tank is at the top, x = 400 and y = 1300 - 1100 = 200, tilted by 15.
  const double a = (tankAngle + 180) * (std::numbers::pi / 180);
  x = offsetX + 1500 * std::cos(a);
  y = offsetY + 1100 * std::sin(a);
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::BackgroundTank, "states.stages.objects.BackgroundTank", ::objects::BGSprite) {
  using states::stages::objects::BackgroundTank;
  b.ctor<>()
      .field("offsetX", &BackgroundTank::offsetX)
      .field("offsetY", &BackgroundTank::offsetY)
      .field("tankSpeed", &BackgroundTank::tankSpeed)
      .field("tankAngle", &BackgroundTank::tankAngle);
}
