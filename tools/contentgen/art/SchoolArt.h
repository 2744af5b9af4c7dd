#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The pixel schoolyard "school": small pixel pictures the stage blows up six times (sky,
// school, street, trees, petals and the two moods of the background girls), and the
// old text dialogue of its story song.
class SchoolArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
