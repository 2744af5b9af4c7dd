#pragma once
// What every widget that reports events carries: its name (how the screens tell
// steppers apart), the params list handed back with its events, and whether it reports
// at all (a stepper's own text field does not; the stepper speaks for it).
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"

namespace flixel::addons::ui {

class IFlxUIWidget {
 public:
  virtual ~IFlxUIWidget() = default;

  // Sends the event to the screen, unless this widget keeps quiet.
  void broadcast(const std::string& id, runtime::Object* self, const runtime::Dynamic& data) const;

  std::string name;
  runtime::Dynamic params;
  bool broadcastToFlxUI = true;

  // The three members on a widget class's binding.
  template <class T>
  static void bind(runtime::ClassBuilder<T>& b) {
    b.field("name", &T::name).field("params", &T::params).field("broadcastToFlxUI", &T::broadcastToFlxUI);
  }
};

}  // namespace flixel::addons::ui
