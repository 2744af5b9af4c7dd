#include "flixel/addons/transition/FlxTransitionableState.h"

#include "runtime/ClassBuilder.h"

namespace flixel::addons::transition {

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

}  // namespace flixel::addons::transition

VORTA_REGISTER(flixel::addons::transition::FlxTransitionableState, "flixel.addons.transition.FlxTransitionableState",
               flixel::FlxState) {
  using flixel::addons::transition::FlxTransitionableState;
  b.ctor<>()
      .staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn)
      .staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
}
