#include "flixel/addons/ui/FlxUISubState.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::addons::ui::FlxUISubState, "flixel.addons.ui.FlxUISubState", flixel::FlxSubState) {
  using flixel::addons::ui::FlxUISubState;
  b.ctor<>().method("getEvent", [](FlxUISubState& s, runtime::Args a) { return s.getEventFromScript(a); });
}
