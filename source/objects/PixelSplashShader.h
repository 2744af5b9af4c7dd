#pragma once
// The palette shader of hit splashes, snapping texture coordinates to square cells so a
// splash on a pixel stage is drawn in blocks as large as the stage's pixels.
#include <string>
#include <vector>

#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "shaders/ShaderUniforms.h"

namespace objects {

class PixelSplashShader : public flixel::graphics::tile::FlxGraphicsShader {
  VORTA_CLASS(PixelSplashShader)
  PixelSplashShader();

  static const std::string& fragmentSource();
  // With cells of one texel it snaps a coordinate to its texel's corner, reading only the
  // texels that touch it; larger cells read further.
  bool samplesOwnTexel() const override;
  // A uniform's value list (three numbers for a colour, one for a strength).
  void setUniform(const char* name, std::span<const double> values) { shaders::ShaderUniforms::set(*this, name, values); }
  void setUniform(const char* name, std::initializer_list<double> values) {
    shaders::ShaderUniforms::set(*this, name, values);
  }
  std::vector<double> uniform(const char* name) const { return shaders::ShaderUniforms::get(*this, name); }
};

}  // namespace objects
