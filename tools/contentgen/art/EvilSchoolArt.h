#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The evil school "schoolEvil" in pixel art: its flickering background (and the still one
// of low quality), the figures of its event, the crazed figure of its intro, and its stage
// file.
class EvilSchoolArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
