/*
 * Supplies the fragment program that samples a texture in square cells and recolours each sample
 * through the shared palette function, and reports whether the cells are one texel in size.
 */
#include "objects/PixelSplashShader.h"

#include "runtime/ClassBuilder.h"
#include "shaders/RGBPaletteShader.h"

namespace objects {

const std::string& PixelSplashShader::fragmentSource() {
  // A width of 120 texels with cells of 6 gives 20 blocks, so coordinate 0.52 becomes floor(10.4)
  // / 20 = 0.5, the cell's left edge.
  static const std::string text = R"(#pragma header

uniform vec3 r;
uniform vec3 g;
uniform vec3 b;
uniform float mult;
uniform vec2 uBlocksize;

)" + shaders::RGBPaletteShader::paletteFunction() +
                                  R"(
vec4 flixel_texture2DCustom(sampler2D bitmap, vec2 coord) {
	vec2 blocks = openfl_TextureSize / uBlocksize;
	return rgbPaletteMix(flixel_texture2D(bitmap, floor(coord * blocks) / blocks));
}

void main() {
	gl_FragColor = flixel_texture2DCustom(bitmap, openfl_TextureCoordv);
}
)";
  return text;
}

PixelSplashShader::PixelSplashShader() : FlxGraphicsShader(fragmentSource()) {
  // It keeps a transparent texel transparent.
  __samplesOwnTexel = true;
}

bool PixelSplashShader::samplesOwnTexel() const {
  return __samplesOwnTexel && uniform("uBlocksize") == std::vector<double>{1, 1};
}

}  // namespace objects

VORTA_REGISTER(objects::PixelSplashShader, "objects.PixelSplashShader", flixel::graphics::tile::FlxGraphicsShader) {
  b.ctor<>();
}
