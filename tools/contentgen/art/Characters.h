#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The three singers and the player's game-over form: sprite sheets, character files and
// health icons, all drawn with the shared figure.
class Characters {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
