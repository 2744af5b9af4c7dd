#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The game's three font files (freely licensed fonts from the system's font packages,
// copied under the names the game asks for, each with its licence beside it) and the
// title screen's intro lines, and the list of extra splash skins.
class TextAssets {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
