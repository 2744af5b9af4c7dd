/*
 * Registers the shader sampler with the script runtime: its stored members become plain fields,
 * while width and height are getters that read the bound bitmap and give 0 when none is bound.
 */
#include "openfl/display/ShaderInput.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(openfl::display::ShaderInput, "openfl.display.ShaderInput", runtime::Object) {
  using openfl::display::ShaderInput;
  b.ctor<>()
      .field("name", &ShaderInput::name)
      .field("index", &ShaderInput::index)
      .field("input", &ShaderInput::input)
      .field("filter", &ShaderInput::filter)
      .field("wrap", &ShaderInput::wrap)
      .field("__isUniform", &ShaderInput::__isUniform)
      .prop("width", [](ShaderInput& s) { return s.input ? s.input->width() : 0; })
      .prop("height", [](ShaderInput& s) { return s.input ? s.input->height() : 0; });
}
