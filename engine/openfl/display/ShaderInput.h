#pragma once
// A sampler of a shader: the bitmap bound to it and how it is sampled.
#include "runtime/Ref.h"
#include <string>

#include "openfl/display/BitmapData.h"
#include "runtime/ClassMacros.h"

namespace openfl::display {

class ShaderInput : public runtime::Object {
  VORTA_CLASS(ShaderInput)
  ShaderInput() = default;

  std::string name;
  int index = -1;
  bool __isUniform = true;
  runtime::Ref<BitmapData> input;
  std::string filter = "nearest";  // "nearest" or "linear"
  std::string wrap = "clamp";      // "clamp" or "repeat"
};

}  // namespace openfl::display
