/*
 * Registers the state under its script name, with getEvent open to scripts and `params` null when
 * left out.
 */
#include "flixel/addons/ui/FlxUIState.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::addons::ui::FlxUIState, "flixel.addons.ui.FlxUIState",
               flixel::addons::transition::FlxTransitionableState) {
  using flixel::addons::ui::FlxUIState;
  using runtime::arg;
  b.ctor<>().method("getEvent", &FlxUIState::getEvent, arg("id"), arg("sender"), arg("data"), arg("params") = nullptr);
}
