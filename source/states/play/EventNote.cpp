/*
 * Registers the event note with the script runtime, so its four members can be reached by name.
 */
#include "states/play/EventNote.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(states::EventNote, "states.EventNote", runtime::Object) {
  using states::EventNote;
  b.ctor<>()
      .field("strumTime", &EventNote::strumTime)
      .field("event", &EventNote::event)
      .field("value1", &EventNote::value1)
      .field("value2", &EventNote::value2);
}
