#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The city stage "uptown": night sky, skyline and its lit windows, the wall behind the
// track, the train, the street, and the glow event's gradient and particle.
class UptownArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
