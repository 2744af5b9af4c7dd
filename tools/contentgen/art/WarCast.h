#pragma once
#include "art/Figure.h"

namespace contentgen {

// The people of the war stage, drawn with the shared figure.
class WarCast {
 public:
  static FigureLook soldier();  // the olive-clad soldiers of the field
  static FigureLook captain();  // their captain, who talks in the intros
};

}  // namespace contentgen
