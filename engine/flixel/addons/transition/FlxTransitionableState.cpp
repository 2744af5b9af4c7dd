/*
 * Defines the two skip flags and offers them to scripts as static fields, with a registered reset
 * that clears both.
 */
#include "flixel/addons/transition/FlxTransitionableState.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"

namespace flixel::addons::transition {

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

// A fresh launch skips no transition.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  // Statics live as long as the process, so a flag left set would otherwise carry over into the
  // next launch.
  FlxTransitionableState::skipNextTransIn = false;
  FlxTransitionableState::skipNextTransOut = false;
});

}  // namespace flixel::addons::transition

VORTA_REGISTER(flixel::addons::transition::FlxTransitionableState, "flixel.addons.transition.FlxTransitionableState",
               flixel::FlxState) {
  using flixel::addons::transition::FlxTransitionableState;
  b.ctor<>()
      .staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn)
      .staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
}
