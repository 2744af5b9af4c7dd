#include "DocumentClass.h"

#include "openfl/events/Event.h"
#include "runtime/ClassBuilder.h"

// Main's constructor runs first, with no parent yet, so it waits for the event. Joining a
// parent on the stage may send the event already; Main drops its listener on the first
// call, so the game is set up once either way.
DocumentClass::DocumentClass(openfl::display::DisplayObjectContainer* parent) {
  if (parent) parent->addChild(this);
  auto added = runtime::make<openfl::events::Event>(openfl::events::Event::ADDED_TO_STAGE, false, false);
  dispatchEvent(added.get());
}

VORTA_REGISTER(DocumentClass, "DocumentClass", Main) {
  b.ctor<openfl::display::DisplayObjectContainer*>(runtime::arg("current"));
}
