#pragma once
// Hue, saturation and brightness shifts in "uTime", with an optional white outline
// around the sprite's opaque shape ("awesomeOutline").
#include <string>
#include <vector>

#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "shaders/ShaderUniforms.h"

namespace shaders {

class ColorSwapShader : public flixel::graphics::tile::FlxGraphicsShader {
  VORTA_CLASS(ColorSwapShader)
  ColorSwapShader();

  static const std::string& fragmentSource();
};

}  // namespace shaders
