/*
 * Registers the mouse and tab settings with the runtime under their own names, so that scripts can
 * construct these objects and change the fields.
 */
#include "openfl/display/InteractiveObject.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(openfl::display::InteractiveObject, "openfl.display.InteractiveObject", openfl::display::DisplayObject) {
  using openfl::display::InteractiveObject;
  b.ctor<>()
      .field("mouseEnabled", &InteractiveObject::mouseEnabled)
      .field("doubleClickEnabled", &InteractiveObject::doubleClickEnabled)
      .field("tabEnabled", &InteractiveObject::tabEnabled)
      .field("tabIndex", &InteractiveObject::tabIndex);
}
