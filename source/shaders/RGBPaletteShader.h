#pragma once
// The palette shader: treats a texel's red, green and blue as three paint layers and
// replaces them by the colours in the uniforms "r", "g" and "b", blended by "mult".
#include <string>

#include "flixel/graphics/tile/FlxGraphicsShader.h"

namespace shaders {

class RGBPaletteShader : public flixel::graphics::tile::FlxGraphicsShader {
  VORTA_CLASS(RGBPaletteShader)
  RGBPaletteShader();

  static const std::string& fragmentSource();
  // Writes a uniform's value list (three numbers for a colour, one for the strength).
  void setUniform(const char* name, std::initializer_list<double> values);
  std::vector<double> uniform(const char* name) const;
};

}  // namespace shaders
