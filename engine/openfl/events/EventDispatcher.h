#pragma once
// Listeners by event type. Higher priority runs first, then the order of adding; a
// listener added while an event is being sent waits for the next one, a removed one
// is not called again. Display objects extend the sending along the display list.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "openfl/events/Event.h"
#include "runtime/Dynamic.h"

namespace openfl::events {

class EventDispatcher : public runtime::Object {
  VORTA_CLASS(EventDispatcher)

  EventDispatcher() = default;

  // listener: a function taking the event (a script closure or a C++ function). Adding
  // the same listener twice for a type and phase keeps one.
  void addEventListener(const std::string& type, const runtime::Dynamic& listener, bool useCapture = false,
                        int priority = 0, bool useWeakReference = false);
  void removeEventListener(const std::string& type, const runtime::Dynamic& listener, bool useCapture = false);
  bool hasEventListener(std::string_view type) const;
  // Sends the event; false when a listener prevented its default action.
  virtual bool dispatchEvent(Event* event);

  // C++ convenience: adds a listener made of a function and returns it (for removal).
  runtime::Dynamic listen(const std::string& type, std::function<void(Event&)> fn, int priority = 0);

  // Runs this object's listeners of one phase (used by the display list's dispatch).
  void invokeListeners(Event& event, bool capturePhase);

 private:
  struct Listener {
    std::string type;
    runtime::Dynamic fn;
    bool capture = false;
    int priority = 0;
    uint64_t order = 0;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Listener>> listeners_;
  uint64_t nextOrder_ = 0;
};

}  // namespace openfl::events
