/*
 * Supplies the fragment program that shifts a texel's hue, saturation and brightness and can
 * outline the shape. A texel is turned to HSV, moved by the three uTime numbers and turned back;
 * the outline test runs last, on the result.
 */
#include "shaders/ColorSwapShader.h"

#include "openfl/display/GraphicsShader.h"
#include "runtime/ClassBuilder.h"

namespace shaders {

const std::string& ColorSwapShader::fragmentSource() {
  // Hue may leave 0..1 because hsv2rgb takes its fract: 0.9 shifted by 0.3 gives 1.2, the same
  // colour as 0.2. Saturation is added and clamped, while brightness scales, so 0 changes nothing
  // and -1 gives black. The tiny e keeps grey and black texels from dividing by zero. The outline
  // turns a texel of alpha 0.5 or less white when a texel three away has any alpha.
  static const std::string text = openfl::display::GraphicsShader::fragmentHeader() + R"(
uniform vec3 uTime;
uniform bool awesomeOutline;

vec3 rgb2hsv(vec3 c) {
	vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
	vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
	vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
	float d = q.x - min(q.w, q.y);
	float e = 1.0e-10;
	return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c) {
	vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
	vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
	return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

void main() {
	vec4 color = flixel_texture2D(bitmap, openfl_TextureCoordv);

	vec4 swagColor = vec4(rgb2hsv(vec3(color[0], color[1], color[2])), color[3]);
	swagColor[0] = swagColor[0] + uTime[0];
	swagColor[1] = swagColor[1] + uTime[1];
	swagColor[2] = swagColor[2] * (1.0 + uTime[2]);
	if (swagColor[1] < 0.0) swagColor[1] = 0.0;
	else if (swagColor[1] > 1.0) swagColor[1] = 1.0;

	color = vec4(hsv2rgb(vec3(swagColor[0], swagColor[1], swagColor[2])), swagColor[3]);

	if (awesomeOutline && color.a <= 0.5) {
		float w = 3.0 / openfl_TextureSize.x;
		float h = 3.0 / openfl_TextureSize.y;
		if (flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x + w, openfl_TextureCoordv.y)).a != 0.0
			|| flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x - w, openfl_TextureCoordv.y)).a != 0.0
			|| flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x, openfl_TextureCoordv.y + h)).a != 0.0
			|| flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x, openfl_TextureCoordv.y - h)).a != 0.0)
			color = vec4(1.0, 1.0, 1.0, 1.0);
	}

	gl_FragColor = color;
}
)";
  return text;
}

ColorSwapShader::ColorSwapShader() : FlxGraphicsShader(fragmentSource()) {}

}  // namespace shaders

VORTA_REGISTER(shaders::ColorSwapShader, "shaders.ColorSwapShader", flixel::graphics::tile::FlxGraphicsShader) {
  b.ctor<>();
}
