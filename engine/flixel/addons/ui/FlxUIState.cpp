#include "flixel/addons/ui/FlxUIState.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::addons::ui::FlxUIState, "flixel.addons.ui.FlxUIState",
               flixel::addons::transition::FlxTransitionableState) {
  using flixel::addons::ui::FlxUIState;
  b.ctor<>().method("getEvent", [](FlxUIState& s, runtime::Args a) { return s.getEventFromScript(a); });
}
