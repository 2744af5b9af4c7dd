#pragma once
// A display object that can take input focus and mouse events.
#include "openfl/display/DisplayObject.h"

namespace openfl::display {

class InteractiveObject : public DisplayObject {
  VORTA_CLASS(InteractiveObject)

  bool mouseEnabled = true;
  bool doubleClickEnabled = false;
  bool tabEnabled = false;
  int tabIndex = -1;
};

}  // namespace openfl::display
