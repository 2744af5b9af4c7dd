#include "shaders/ShaderUniforms.h"

#include "runtime/Array.h"
#include "runtime/FastCast.h"

namespace shaders {

void ShaderUniforms::set(openfl::display::ShaderParameter* p, std::span<const double> values) {
  if (!p) return;
  // Every note sets its lane's shared palette again: a value already held (the same
  // numbers, in the form this writes) is left as it is.
  if (auto* held = runtime::fastCast<runtime::Array>(p->value.asObject()); held && held->items.size() == values.size()) {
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

void ShaderUniforms::copy(const openfl::display::Shader& from, openfl::display::Shader& to, const char* name,
                          int& fromHint, int& toHint) {
  const openfl::display::ShaderParameter* source = from.parameter(name, fromHint);
  openfl::display::ShaderParameter* target = to.parameter(name, toHint);
  // The usual few numbers are read in place, as the parameter's own reading does.
  auto* list = source ? runtime::fastCast<runtime::Array>(source->value.asObject()) : nullptr;
  if (list && list->items.size() <= 4) {
    double values[4];
    for (size_t i = 0; i < list->items.size(); ++i) {
      const runtime::Dynamic& v = list->items[i];
      values[i] = v.isBool() ? (v.truthy() ? 1.0 : 0.0) : v.toFloat();
    }
    set(target, std::span<const double>(values, list->items.size()));
    return;
  }
  set(target, source ? source->numbers() : std::vector<double>());
}

}  // namespace shaders
