#pragma once
// A camera (or display object) filter that draws the rendered picture once more through
// a shader.
#include "runtime/Ref.h"
#include "openfl/display/Shader.h"
#include "runtime/ClassMacros.h"

namespace openfl::filters {

class ShaderFilter : public runtime::Object {
  VORTA_CLASS(ShaderFilter)
  explicit ShaderFilter(runtime::Ref<display::Shader> shader = nullptr) : shader(std::move(shader)) {}

  runtime::Ref<display::Shader> shader;
  int bottomExtension = 0;
  int leftExtension = 0;
  int rightExtension = 0;
  int topExtension = 0;
};

}  // namespace openfl::filters
