#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The pixel dialogue box of the school songs: its three bubbles (calm, angry, evil) with
// their opening animations, the two speakers' portraits, the pointing hand and the
// spirit's face.
class PixelDialogueArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
