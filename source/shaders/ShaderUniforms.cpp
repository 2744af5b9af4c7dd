#include "shaders/ShaderUniforms.h"

#include "runtime/Array.h"

namespace shaders {

void ShaderUniforms::set(openfl::display::Shader& shader, const char* name, const std::vector<double>& values) {
  openfl::display::ShaderParameter* p = shader.parameter(name);
  if (!p) return;
  auto list = runtime::make<runtime::Array>();
  for (double v : values) list->items.emplace_back(v);
  p->value = runtime::Dynamic(list);
}

std::vector<double> ShaderUniforms::get(const openfl::display::Shader& shader, const char* name) {
  openfl::display::ShaderParameter* p = shader.parameter(name);
  return p ? p->numbers() : std::vector<double>();
}

}  // namespace shaders
