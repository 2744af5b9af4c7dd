/*
 * Builds the palette program's text once, on first use, from the shared mixing function and a main
 * that samples the texel and passes it through.
 */
#include "shaders/RGBPaletteShader.h"

#include "runtime/ClassBuilder.h"

namespace shaders {

const std::string& RGBPaletteShader::paletteFunction() {
  // A pure red texel with r set to white and mult 0.5 mixes (1,0,0) halfway to (1,1,1), giving
  // (1,0.5,0.5). Overlapping layers add up, so the sum is capped at 1; alpha is kept.
  static const std::string text = R"(vec4 rgbPaletteMix(vec4 color) {
	if (!hasTransform) return color;
	if (color.a == 0.0 || mult == 0.0) return color;

	vec4 newColor = color;
	newColor.rgb = min(color.r * r + color.g * g + color.b * b, vec3(1.0));
	newColor.a = color.a;

	color = mix(color, newColor, mult);
	if (color.a > 0.0) return vec4(color.rgb, color.a);
	return vec4(0.0, 0.0, 0.0, 0.0);
}
)";
  return text;
}

const std::string& RGBPaletteShader::fragmentSource() {
  static const std::string text = R"(#pragma header

uniform vec3 r;
uniform vec3 g;
uniform vec3 b;
uniform float mult;

)" + paletteFunction() + R"(
vec4 flixel_texture2DCustom(sampler2D bitmap, vec2 coord) {
	return rgbPaletteMix(flixel_texture2D(bitmap, coord));
}

void main() {
	gl_FragColor = flixel_texture2DCustom(bitmap, openfl_TextureCoordv);
}
)";
  return text;
}

RGBPaletteShader::RGBPaletteShader() : FlxGraphicsShader(fragmentSource()) {
  // It samples at its own coordinate and keeps a transparent texel transparent.
  __samplesOwnTexel = true;
}

}  // namespace shaders

VORTA_REGISTER(shaders::RGBPaletteShader, "shaders.RGBPaletteShader", flixel::graphics::tile::FlxGraphicsShader) {
  b.ctor<>();
}
