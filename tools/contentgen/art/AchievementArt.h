#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The achievement icons: one medal per achievement tag and the shared locked picture.
class AchievementArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
