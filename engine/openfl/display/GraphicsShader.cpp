#include "openfl/display/GraphicsShader.h"

#include "runtime/ClassBuilder.h"

namespace openfl::display {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

// Shader finds several of these by name to fill its own members, so renaming one here means
// changing its table too.
const std::string& GraphicsShader::vertexHeader() {
  static const std::string text = R"(#pragma version

#pragma precision

attribute float openfl_Alpha;
attribute vec4 openfl_ColorMultiplier;
attribute vec4 openfl_ColorOffset;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;

varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
)";
  return text;
}

// Offsets are given on a 0 to 255 scale and divided here to match colours from 0 to 1, so 51
// becomes 0.2.
const std::string& GraphicsShader::vertexBody() {
  static const std::string text = R"(openfl_Alphav = openfl_Alpha;
	openfl_TextureCoordv = openfl_TextureCoord;
	if (openfl_HasColorTransform) {
		openfl_ColorMultiplierv = openfl_ColorMultiplier;
		openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
	}
	gl_Position = openfl_Matrix * openfl_Position;
)";
  return text;
}

// In flixel_texture2D, colours arrive multiplied by their alpha, so the transform must divide that
// out and multiply it back afterwards. A texel (0.25, 0, 0, 0.5) becomes red 0.5; a red multiplier
// of 2 makes it 1, and the result is red 0.5 at alpha 0.5. Texels with alpha 0 leave early, before
// the division. Without hasTransform the raw texel is returned, with openfl_Alphav not applied.
const std::string& GraphicsShader::fragmentHeader() {
  static const std::string text = R"(#pragma version

#pragma precision

varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;

uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 flixel_texture2D(sampler2D image, vec2 coord) {
	vec4 color = texture2D(image, coord);
	if (!hasTransform) return color;
	if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
	if (!hasColorTransform) return color * openfl_Alphav;
	color = vec4(color.rgb / color.a, color.a);
	color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
	if (color.a > 0.0) return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
	return vec4(0.0, 0.0, 0.0, 0.0);
}
)";
  return text;
}

// Unlike flixel_texture2D, this puts 1 in place of the multiplier's alpha, and it applies
// openfl_Alphav in both visible branches.
const std::string& GraphicsShader::fragmentBody() {
  static const std::string text = R"(vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	if (color.a == 0.0) {
		gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
	} else if (openfl_HasColorTransform) {
		color = vec4(color.rgb / color.a, color.a);
		color = clamp(openfl_ColorOffsetv + color * vec4(openfl_ColorMultiplierv.xyz, 1.0), 0.0, 1.0);
		if (color.a > 0.0)
			gl_FragColor = vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
		else
			gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
	} else {
		gl_FragColor = color * openfl_Alphav;
	}
)";
  return text;
}

const std::string& GraphicsShader::defaultVertexSource() {
  static const std::string text = R"(#pragma header

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void) {
	#pragma body

	openfl_Alphav = openfl_Alpha * alpha;
	if (hasColorTransform) {
		openfl_ColorOffsetv = colorOffset / 255.0;
		openfl_ColorMultiplierv = colorMultiplier;
	}
}
)";
  return text;
}

const std::string& GraphicsShader::defaultFragmentSource() {
  static const std::string text = R"(#pragma header

void main(void) {
	gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);
}
)";
  return text;
}

std::string GraphicsShader::expandVertex(const std::string& text) {
  std::string out = text;
  replaceAll(out, "#pragma header", vertexHeader());
  replaceAll(out, "#pragma body", vertexBody());
  return out;
}

std::string GraphicsShader::expandFragment(const std::string& text) {
  std::string out = text;
  replaceAll(out, "#pragma header", fragmentHeader());
  replaceAll(out, "#pragma body", fragmentBody());
  return out;
}

// Both sources must be set before __initGL, which parses them. If there is no render context yet,
// this creates the parameters only, and the program waits for a later call.
GraphicsShader::GraphicsShader(const std::string& fragment, const std::string& vertex) {
  setGlVertexSource(expandVertex(vertex.empty() ? defaultVertexSource() : vertex));
  setGlFragmentSource(expandFragment(fragment.empty() ? defaultFragmentSource() : fragment));
  __isGenerated = true;
  __initGL();
}

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::GraphicsShader, "openfl.display.GraphicsShader", openfl::display::Shader) {
  using openfl::display::GraphicsShader;
  // Scripts pass the fragment text first and the vertex text second.
  b.ctor<std::string, std::string>();
}
