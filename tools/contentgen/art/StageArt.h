#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The default stage "stage": back wall, floor, stage lights, curtains, the spotlight and
// the smoke of its spotlight event, and its stage file.
class StageArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
