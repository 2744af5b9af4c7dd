#pragma once
// The display list's entry points: the root object on the window's stage.
#include "openfl/display/Sprite.h"
#include "openfl/display/Stage.h"

namespace openfl {

class Lib {
 public:
  // The root container, the first child of the stage (so Lib.current.stage is the stage).
  static display::Sprite* current();
  static display::Stage* stage() { return display::Stage::current(); }
  // Milliseconds since the engine started.
  static int getTimer();
};

}  // namespace openfl
