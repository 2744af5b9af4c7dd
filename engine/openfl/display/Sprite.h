#pragma once
// A plain container for display objects (the root object and the game's Main are ones).
#include "openfl/display/DisplayObjectContainer.h"

namespace openfl::display {

class Sprite : public DisplayObjectContainer {
  VORTA_CLASS(Sprite)

  Sprite() = default;

  bool buttonMode = false;
  bool useHandCursor = true;
};

}  // namespace openfl::display
