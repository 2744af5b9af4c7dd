#pragma once
// A state that plays transitions when it is entered and left. The game draws its own
// wipes; what it takes from here are the two one-shot skip flags other code sets before
// a switch.
#include "flixel/FlxState.h"

namespace flixel::addons::transition {

class FlxTransitionableState : public FlxState {
  VORTA_CLASS(FlxTransitionableState)

  FlxTransitionableState() = default;

  // Skip the outgoing transition of the next switch, or the incoming one of the next
  // state created.
  static bool skipNextTransIn;
  static bool skipNextTransOut;
};

}  // namespace flixel::addons::transition
