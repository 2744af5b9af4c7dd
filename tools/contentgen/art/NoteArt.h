#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// Notes, receptors, sustain pieces and hit splashes, in the normal skin and the pixel grids.
// Everything the lane palette recolours is painted in pure red (the lane colour), green
// (its light) and blue (its dark outline); the idle receptors keep real greys, since they
// draw without the palette.
class NoteArt {
 public:
  static void generate(const OutputDir& out);

 private:
  static void noteSheet(const OutputDir& out);
  static void splashSheet(const OutputDir& out, bool electric);
  static void pixelGrids(const OutputDir& out);
};

}  // namespace contentgen
