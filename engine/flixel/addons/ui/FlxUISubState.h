#pragma once
// A sub-state that takes the events of its own widgets (dialogs drawn with widgets), so
// they never reach the screen underneath.
#include "flixel/FlxSubState.h"
#include "flixel/addons/ui/IEventGetter.h"

namespace flixel::addons::ui {

class FlxUISubState : public FlxSubState, public IEventGetter {
  VORTA_CLASS(FlxUISubState)

  FlxUISubState() = default;

  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override {}
};

}  // namespace flixel::addons::ui
