#pragma once
// ex.Param.Unused: the marker of an argument a script class did not give to its
// super-class constructor.
#include "runtime/Dynamic.h"

namespace ex {

class Param {
 public:
  static const runtime::Dynamic& unused();
  static bool isUnused(const runtime::Dynamic& v);
};

}  // namespace ex
