#pragma once
// What receives the widgets' events: the UI state and UI sub-state. Widgets report every
// change through FlxUI::event, which finds the receiver for them.
#include <string>

#include "runtime/Dynamic.h"

namespace flixel::addons::ui {

class IEventGetter {
 public:
  virtual ~IEventGetter() = default;
  // id: "click_check_box", "change_numeric_stepper", "change_input_text", ...; sender:
  // the widget; data: the widget's new value; params: the widget's params list or null.
  virtual void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                        const runtime::Dynamic& params) = 0;
};

}  // namespace flixel::addons::ui
