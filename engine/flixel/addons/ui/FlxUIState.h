#pragma once
// The state the editors' widgets live on; it adds nothing the game's screens use beyond
// the transitionable state.
#include "flixel/addons/transition/FlxTransitionableState.h"

namespace flixel::addons::ui {

class FlxUIState : public transition::FlxTransitionableState {
  VORTA_CLASS(FlxUIState)

  FlxUIState() = default;
};

}  // namespace flixel::addons::ui
