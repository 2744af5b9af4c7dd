/*
 * Exposes the base event to scripts under its Flash name, with the constructor, the propagation
 * controls and the type names. The data that describes an event is read-only to scripts, so a
 * listener influences the dispatch through the stop and prevent methods instead. Classes such as
 * KeyboardEvent and IOErrorEvent register with this one as their parent.
 */
#include "openfl/events/Event.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(openfl::events::Event, "openfl.events.Event", runtime::Object) {
  using openfl::events::Event;
  // Scripts must pass a type, while bubbles and cancelable may be left out. With cancelable left
  // false, preventDefault does nothing and isDefaultPrevented stays false.
  b.ctor<std::string, bool, bool>(runtime::arg("type"), runtime::arg("bubbles") = false,
                                  runtime::arg("cancelable") = false)
      .readonly("type", &Event::type)
      .readonly("bubbles", &Event::bubbles)
      .readonly("cancelable", &Event::cancelable)
      .readonly("eventPhase", &Event::eventPhase)
      .prop("target", [](Event& e) { return e.target; })
      .prop("currentTarget", [](Event& e) { return e.currentTarget; })
      .method("clone", &Event::clone)
      .method("stopPropagation", &Event::stopPropagation)
      .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
      .method("preventDefault", &Event::preventDefault)
      .method("isDefaultPrevented", &Event::isDefaultPrevented)
      .constant("ACTIVATE", Event::ACTIVATE)
      .constant("ADDED", Event::ADDED)
      .constant("ADDED_TO_STAGE", Event::ADDED_TO_STAGE)
      .constant("CANCEL", Event::CANCEL)
      .constant("CHANGE", Event::CHANGE)
      .constant("CLOSE", Event::CLOSE)
      .constant("COMPLETE", Event::COMPLETE)
      .constant("DEACTIVATE", Event::DEACTIVATE)
      .constant("ENTER_FRAME", Event::ENTER_FRAME)
      .constant("EXIT_FRAME", Event::EXIT_FRAME)
      .constant("FULLSCREEN", Event::FULLSCREEN)
      .constant("REMOVED", Event::REMOVED)
      .constant("REMOVED_FROM_STAGE", Event::REMOVED_FROM_STAGE)
      .constant("RESIZE", Event::RESIZE)
      .constant("SELECT", Event::SELECT);
}
