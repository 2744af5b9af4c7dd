#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The highway stage "limo": sunset, the background limousine with its dancers, the
// limousine the characters ride, the fast car, and the props of the dancers' bad luck
// (pole, warning light, flying pieces and a pink splash).
class LimoArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
