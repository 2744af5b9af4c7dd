/*
 * Registers the error event for scripts as a child of Event, with text and errorID open to both
 * reading and writing.
 */
#include "openfl/events/IOErrorEvent.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(openfl::events::IOErrorEvent, "openfl.events.IOErrorEvent", openfl::events::Event) {
  using openfl::events::IOErrorEvent;
  b.ctor<std::string, bool, bool, std::string, int>()
      .constant("IO_ERROR", runtime::Dynamic(IOErrorEvent::IO_ERROR))
      .field("text", &IOErrorEvent::text)
      .field("errorID", &IOErrorEvent::errorID);
}
