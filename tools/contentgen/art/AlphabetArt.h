#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The bitmap font of the menus ("alphabet"): every character of the letter table in a bold
// face (capitals) and a normal face (capitals, small letters and signs), each glyph a short
// wobbling loop.
class AlphabetArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
