#pragma once
// How drawn pixels combine with those below. Scripts give the names ("add",
// "multiply"...) or the numbers.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace openfl::display {

enum class BlendMode {
  ADD = 0,
  ALPHA,
  DARKEN,
  DIFFERENCE,
  ERASE,
  HARDLIGHT,
  INVERT,
  LAYER,
  LIGHTEN,
  MULTIPLY,
  NORMAL,
  OVERLAY,
  SCREEN,
  SHADER,
  SUBTRACT
};

struct BlendModes {
  // Unknown names give NORMAL.
  static BlendMode fromString(std::string_view name);
  static std::string toString(BlendMode mode);
  // A number or a name.
  static BlendMode fromDynamic(const runtime::Dynamic& v);
};

}  // namespace openfl::display
