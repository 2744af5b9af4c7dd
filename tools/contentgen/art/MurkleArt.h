#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The haunted-house stage "murkle": the house in the rain, its lightning-strike frames
// and the still picture low quality shows.
class MurkleArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
