/*
 * Turns the value a script stored in a shader parameter into plain doubles, and registers the
 * parameter and its type constants with the script runtime. An unknown type is -1 in C++ but null
 * to scripts, and the type property converts both ways.
 */
#include "openfl/display/ShaderParameter.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace openfl::display {

// A list gives one entry per element and a lone number or bool gives one entry; null and other
// values give none. So [true, 2.5] becomes {1, 2.5} and 3 becomes {3}.
std::vector<double> ShaderParameter::numbers() const {
  std::vector<double> out;
  auto* list = value.as<runtime::ArrayBase>();
  if (!list) {
    if (value.isNumber() || value.isBool()) out.push_back(value.isBool() ? value.truthy() : value.toFloat());
    return out;
  }
  int n = list->length();
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    runtime::Dynamic v = list->at(i);
    out.push_back(v.isBool() ? (v.truthy() ? 1.0 : 0.0) : v.toFloat());
  }
  return out;
}

// Also true for an empty list, so it does not promise that numbers() returns anything.
bool ShaderParameter::hasValue() const { return !value.isNull(); }

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::ShaderParameter, "openfl.display.ShaderParameter", runtime::Object) {
  using openfl::display::ShaderParameter;
  b.ctor<>()
      .field("name", &ShaderParameter::name)
      .prop(
          "type", [](ShaderParameter& p) { return p.type < 0 ? runtime::Dynamic() : runtime::Dynamic(p.type); },
          [](ShaderParameter& p, const runtime::Dynamic& v) { p.type = v.isNull() ? -1 : v.toInt(); })
      .field("index", &ShaderParameter::index)
      .field("value", &ShaderParameter::value)
      .field("__arrayLength", &ShaderParameter::__arrayLength)
      .field("__length", &ShaderParameter::__length)
      .field("__isUniform", &ShaderParameter::__isUniform)
      .field("__isBool", &ShaderParameter::__isBool)
      .field("__isInt", &ShaderParameter::__isInt)
      .field("__isFloat", &ShaderParameter::__isFloat);
}

VORTA_REGISTER_STATIC(openfl::display::ShaderParameterType, "openfl.display.ShaderParameterType") {
  // Each constant's value is its position here, so the order must match the enum: FLOAT is fifth
  // and gets 4, MATRIX4X4 is last and gets 20.
  const char* names[] = {"BOOL",      "BOOL2",     "BOOL3",     "BOOL4",     "FLOAT",     "FLOAT2",    "FLOAT3",
                         "FLOAT4",    "INT",       "INT2",      "INT3",      "INT4",      "MATRIX2X2", "MATRIX2X3",
                         "MATRIX2X4", "MATRIX3X2", "MATRIX3X3", "MATRIX3X4", "MATRIX4X2", "MATRIX4X3", "MATRIX4X4"};
  for (int i = 0; i < int(std::size(names)); ++i) b.constant(names[i], runtime::Dynamic(i));
}
