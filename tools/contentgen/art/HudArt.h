#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// Health and time bars, countdown pictures, judgement pop-ups and combo digits, in the
// normal style and the pixel style.
class HudArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
