#include "flixel/addons/ui/FlxUIState.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::addons::ui::FlxUIState, "flixel.addons.ui.FlxUIState",
               flixel::addons::transition::FlxTransitionableState) {
  b.ctor<>();
}
