#include "shaders/ShaderUniforms.h"

#include "runtime/Array.h"

namespace shaders {

void ShaderUniforms::set(openfl::display::Shader& shader, const char* name, std::span<const double> values) {
  openfl::display::ShaderParameter* p = shader.parameter(name);
  if (!p) return;
  // Every note sets its lane's shared palette again: a value already held (the same
  // numbers, in the form this writes) is left as it is.
  if (auto* held = p->value.as<runtime::Array>(); held && held->items.size() == values.size()) {
    bool same = true;
    for (size_t i = 0; same && i < values.size(); ++i)
      same = held->items[i].isFloat() && held->items[i].asFloat() == values[i];
    if (same) return;
  }
  auto list = runtime::make<runtime::Array>();
  for (double v : values) list->items.emplace_back(v);
  p->value = runtime::Dynamic(list);
}

std::vector<double> ShaderUniforms::get(const openfl::display::Shader& shader, const char* name) {
  openfl::display::ShaderParameter* p = shader.parameter(name);
  return p ? p->numbers() : std::vector<double>();
}

}  // namespace shaders
