/*
 * Registers the sub-state for scripts; its getEvent takes the same arguments as the state's,
 * `params` again being optional.
 */
#include "flixel/addons/ui/FlxUISubState.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::addons::ui::FlxUISubState, "flixel.addons.ui.FlxUISubState", flixel::FlxSubState) {
  using flixel::addons::ui::FlxUISubState;
  using runtime::arg;
  b.ctor<>().method("getEvent", &FlxUISubState::getEvent, arg("id"), arg("sender"), arg("data"),
                    arg("params") = nullptr);
}
