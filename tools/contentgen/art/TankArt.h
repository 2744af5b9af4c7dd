#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The war stage's rolling tank: a lit tank with turning treads, seen far away.
class TankArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
