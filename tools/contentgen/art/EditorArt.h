#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// Pictures of the chart editor: the event column's icon and the snap indicator beside the
// strum line, one frame per snap.
class EditorArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
