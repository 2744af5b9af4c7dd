#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The story menu's title picture of each stage week.
class WeekArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
