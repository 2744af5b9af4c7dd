#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The war stage "tank": sky, clouds, mountains, ruined town, smoke, the watchtower, the
// field, the front row of soldiers and tanks, the running soldiers, and its stage file.
class WarStageArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
