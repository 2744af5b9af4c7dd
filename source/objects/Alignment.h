#pragma once
// Where the rows of a bitmap-font text stand against its x: starting there, centred on
// it, or ending there. Scripts see the enum objects.Alignment (LEFT, CENTERED, RIGHT).
#include "runtime/Dynamic.h"

namespace objects {

enum class Alignment { LEFT, CENTERED, RIGHT };

// The enum value scripts see.
runtime::Dynamic alignmentToDynamic(Alignment alignment);
// From an enum value, its name or its index; anything else is LEFT.
Alignment alignmentFromDynamic(const runtime::Dynamic& value);

}  // namespace objects
