#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The mall stages: "mall" (walls, upper crowd, escalator, tree, front crowd, snow and a
// nervous santa) and "mallEvil" (the same place gone dark and cold).
class MallArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
