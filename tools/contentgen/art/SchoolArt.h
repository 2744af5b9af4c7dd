#pragma once
#include <string>

#include "art/StageFile.h"
#include "common/OutputDir.h"

namespace contentgen {

// The pixel schoolyard "school": small pixel pictures the stage blows up six times (sky,
// school, street, trees, petals and the two moods of the background girls), and the
// old text dialogue of its story song.
class SchoolArt {
 public:
  static void generate(const OutputDir& out);
  // The framing both pixel stages share: their pixel cast stands in the same places, and
  // the camera stays near the middle, where the backdrops reach past every screen edge.
  static StageFile pixelStage(const std::string& name);
};

}  // namespace contentgen
