/*
 * Keeps one sorted list of listeners and runs those that match an event's type and phase. Adding
 * places a listener by priority, so sending only has to walk the list in order. The entries are
 * shared pointers because a running dispatch works on its own snapshot, and the removed flag is
 * how a removal reaches that snapshot. The dispatch here covers this object alone, with no capture
 * or bubbling.
 */
#include "openfl/events/EventDispatcher.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace openfl::events {

using runtime::Dynamic;

void EventDispatcher::addEventListener(const std::string& type, const Dynamic& listener, bool useCapture, int priority,
                                       bool) {
  if (listener.isNull()) return;
  // A repeated add returns early, so the listener keeps its first place and priority even if the
  // new call gives another one.
  for (auto& l : listeners_)
    if (!l->removed && l->type == type && l->capture == useCapture && l->fn.equals(listener)) return;
  auto l = std::make_shared<Listener>(Listener{type, listener, useCapture, priority, nextOrder_++});
  // Kept sorted: priority descending, then the order of adding.
  auto at = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const std::shared_ptr<Listener>& o) { return o->priority < priority; });
  // Inserting before the first lower priority keeps equal ones in order of adding: with 5, 0 in
  // the list, a new 5 goes between them and a new 0 goes last.
  listeners_.insert(at, std::move(l));
}

void EventDispatcher::removeEventListener(const std::string& type, const Dynamic& listener, bool useCapture) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    auto& l = **it;
    if (l.type == type && l.capture == useCapture && l.fn.equals(listener)) {
      // The flag must be set before the erase, which may free the entry. A dispatch in progress
      // still holds the entry in its snapshot and skips it by this flag.
      l.removed = true;
      listeners_.erase(it);
      return;
    }
  }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  // Counts listeners of both phases, so true does not promise that a dispatch at the target will
  // call one.
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const std::shared_ptr<Listener>& l) { return l->type == type; });
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
  // A snapshot: listeners added now wait for the next event; removed ones are skipped.
  std::vector<std::shared_ptr<Listener>> now;
  for (auto& l : listeners_)
    if (l->type == event.type && l->capture == capturePhase) now.push_back(l);
  if (now.empty()) return;
  // A listener may release the last outside reference to this dispatcher, so it is held until the
  // loop ends.
  runtime::Ref<EventDispatcher> keep(this);
  event.currentTarget = runtime::Ref<runtime::Object>(this);
  for (auto& l : now) {
    if (l->removed) continue;
    Dynamic fn = l->fn;
    runtime::invoke(fn, Dynamic(static_cast<runtime::Object*>(&event)));
    // Only stopImmediatePropagation sets this flag; after a plain stopPropagation the remaining
    // listeners of this object still run.
    if (event.stoppedNow) break;
  }
}

bool EventDispatcher::dispatchEvent(Event* event) {
  if (!event) return false;
  // Holds the event through the dispatch, since the caller passes a raw pointer and the flag is
  // read after the listeners return.
  runtime::Ref<Event> keep(event);
  event->target = runtime::Ref<runtime::Object>(this);
  event->eventPhase = Event::AT_TARGET;
  // Passing false selects the listeners added without useCapture; capture listeners are not run
  // here.
  invokeListeners(*event, false);
  return !event->defaultPrevented;
}

Dynamic EventDispatcher::listen(const std::string& type, std::function<void(Event&)> fn, int priority) {
  Dynamic f(runtime::makeFunction(
      [fn = std::move(fn)](runtime::Args a) {
        // A call without arguments, or with something other than an Event, is ignored instead of
        // reaching the C++ function.
        if (auto* e = a.size() ? a[0].as<Event>() : nullptr) fn(*e);
        return Dynamic();
      },
      1));
  addEventListener(type, f, false, priority);
  // The caller needs this very value for removeEventListener, which finds listeners by equality;
  // wrapping the same C++ function again makes a new function object.
  return f;
}

}  // namespace openfl::events

VORTA_REGISTER(openfl::events::EventDispatcher, "openfl.events.EventDispatcher", runtime::Object) {
  using openfl::events::Event;
  using openfl::events::EventDispatcher;
  using runtime::Dynamic;
  b.ctor<>()
      .method("addEventListener", &EventDispatcher::addEventListener, runtime::arg("type"), runtime::arg("listener"),
              runtime::arg("useCapture") = false, runtime::arg("priority") = 0,
              runtime::arg("useWeakReference") = false)
      .method("removeEventListener", &EventDispatcher::removeEventListener, runtime::arg("type"),
              runtime::arg("listener"), runtime::arg("useCapture") = false)
      .method("hasEventListener", [](EventDispatcher& d, const std::string& type) { return d.hasEventListener(type); })
      .method("dispatchEvent", [](EventDispatcher& d, Event* e) { return d.dispatchEvent(e); });
}
