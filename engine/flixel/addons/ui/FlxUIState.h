#pragma once
// The state the editors' widgets live on: every widget event of the screen (also from
// inside tab pages) reaches its getEvent.
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/IEventGetter.h"

namespace flixel::addons::ui {

class FlxUIState : public transition::FlxTransitionableState, public IEventGetter {
  VORTA_CLASS(FlxUIState)

  FlxUIState() = default;

  // Screens override this; the default ignores the event.
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override {}
};

}  // namespace flixel::addons::ui
