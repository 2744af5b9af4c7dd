#pragma once
// The palette shader: treats a texel's red, green and blue as three paint layers and
// replaces them by the colours in the uniforms "r", "g" and "b", blended by "mult".
#include <string>
#include <vector>

#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "shaders/ShaderUniforms.h"

namespace shaders {

class RGBPaletteShader : public flixel::graphics::tile::FlxGraphicsShader {
  VORTA_CLASS(RGBPaletteShader)
  RGBPaletteShader();

  static const std::string& fragmentSource();
  // The replacement itself, on an already sampled texel; needs the uniforms r, g, b
  // and mult declared before it.
  static const std::string& paletteFunction();
  // A uniform's value list (three numbers for a colour, one for a strength).
  void setUniform(const char* name, std::span<const double> values) { shaders::ShaderUniforms::set(*this, name, values); }
  void setUniform(const char* name, std::initializer_list<double> values) {
    shaders::ShaderUniforms::set(*this, name, values);
  }
  std::vector<double> uniform(const char* name) const { return shaders::ShaderUniforms::get(*this, name); }
};

}  // namespace shaders
