#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openfl/display/GraphicsShader.h"

namespace {

using openfl::display::GraphicsShader;
using openfl::display::ShaderParameterType;

std::vector<std::string> names(const openfl::display::Shader::ParameterList& list) {
  std::vector<std::string> out;
  for (auto& p : list.items) out.push_back(p->name);
  return out;
}

TEST(Shader, DefaultProgramDeclaresTheStandardNames) {
  GraphicsShader s;
  EXPECT_EQ(names(*s.__paramFloat),
            (std::vector<std::string>{"openfl_Alpha", "openfl_ColorMultiplier", "openfl_ColorOffset", "openfl_Position",
                                      "openfl_TextureCoord", "alpha", "colorMultiplier", "colorOffset", "openfl_Matrix",
                                      "openfl_TextureSize"}));
  EXPECT_EQ(names(*s.__paramBool),
            (std::vector<std::string>{"openfl_HasColorTransform", "hasColorTransform", "hasTransform"}));
  ASSERT_EQ(s.__inputBitmapData->items.size(), 1u);
  EXPECT_EQ(s.__inputBitmapData->items[0]->name, "bitmap");
  EXPECT_TRUE(s.__bitmap);
  EXPECT_TRUE(s.__matrix);
  EXPECT_FALSE(s.parameter("openfl_Alpha")->__isUniform);
  EXPECT_TRUE(s.parameter("openfl_Matrix")->__isUniform);
  // Without a render context no program is built yet.
  EXPECT_FALSE(s.program);
}

TEST(Shader, ModUniformsAreTypedByTheirDeclaration) {
  auto held = runtime::make<GraphicsShader>(R"(#pragma header
uniform float iTime;
uniform vec3 tint;
uniform int mode;
uniform bvec2 flags;
uniform float weights[4];
uniform mat3 warp;
uniform sampler2D noise;
uniform highp float precise;
void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv) * iTime; }
)");
  GraphicsShader& s = *held;
  struct Case {
    const char* name;
    ShaderParameterType type;
    int length;
    bool isFloat, isInt, isBool;
  } cases[] = {
      {"iTime", ShaderParameterType::FLOAT, 1, true, false, false},
      {"tint", ShaderParameterType::FLOAT3, 3, true, false, false},
      {"mode", ShaderParameterType::INT, 1, false, true, false},
      {"flags", ShaderParameterType::BOOL2, 2, false, false, true},
      {"weights", ShaderParameterType::FLOAT, 1, true, false, false},  // registered under the name before "["
      {"warp", ShaderParameterType::MATRIX3X3, 9, true, false, false},
  };
  for (const Case& c : cases) {
    auto* p = s.parameter(c.name);
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(p->type, int(c.type)) << c.name;
    EXPECT_EQ(p->__length, c.length) << c.name;
    EXPECT_EQ(p->__isFloat, c.isFloat) << c.name;
    EXPECT_EQ(p->__isInt, c.isInt) << c.name;
    EXPECT_EQ(p->__isBool, c.isBool) << c.name;
  }
  EXPECT_TRUE(s.input("noise"));
  // A precision word where the type goes is read as the type word, as mods expect.
  EXPECT_FALSE(s.parameter("precise"));
  EXPECT_TRUE(s.parameter("float"));
  // Scripts see declared parameters as members of the shader.
  EXPECT_TRUE(s.hasField("iTime"));
  EXPECT_TRUE(runtime::Dynamic(&s).get("noise").as<openfl::display::ShaderInput>());
}

// A hint from one shader, read on another of a different layout or after a field was
// replaced, still finds the parameter of that name (or none).
TEST(Shader, AParameterHintIsOnlyTrustedWhereTheNameStillIs) {
  auto plain = runtime::make<GraphicsShader>("#pragma header\nuniform vec3 r;\nuniform vec3 g;\nvoid main() {}\n");
  auto other = runtime::make<GraphicsShader>(
      "#pragma header\nuniform float extra;\nuniform vec3 g;\nuniform vec3 r;\nvoid main() {}\n");
  int hint = -1;
  ASSERT_EQ(plain->parameter("r", hint), plain->parameter("r"));
  ASSERT_GE(hint, 0);
  EXPECT_EQ(other->parameter("r", hint), other->parameter("r"));
  EXPECT_EQ(plain->parameter("g", hint), plain->parameter("g"));
  EXPECT_EQ(plain->parameter("missing", hint), nullptr);
  EXPECT_EQ(hint, -1);
  hint = 10000;
  EXPECT_EQ(plain->parameter("r", hint), plain->parameter("r"));
  // A script that puts another value under the name is read, not the old parameter.
  plain->data->setField("r", runtime::Dynamic(3.0));
  EXPECT_EQ(plain->parameter("r", hint), nullptr);
}

TEST(Shader, ChangedSourcesAreScannedAgain) {
  GraphicsShader s("#pragma header\nuniform float a;\nvoid main() {}\n");
  s.parameter("a")->value = runtime::Dynamic(2.0);
  s.setGlFragmentSource(GraphicsShader::expandFragment("#pragma header\nuniform float b;\nvoid main() {}\n"));
  EXPECT_TRUE(s.__glSourceDirty);
  s.__initGL();
  EXPECT_TRUE(s.parameter("b"));
  // What scripts set earlier stays readable by name.
  EXPECT_EQ(s.parameter("a")->value.toFloat(), 2.0);
}

TEST(Shader, PragmasAndVersionLine) {
  GraphicsShader s;
  const std::string text = s.finalSource(s.glFragmentSource(), 120);
  EXPECT_EQ(text.rfind("#version 120\n", 0), 0u);
  EXPECT_NE(text.find("precision highp float;"), std::string::npos);
  EXPECT_EQ(text.find("#pragma"), std::string::npos);
  EXPECT_EQ(GraphicsShader::expandFragment("void main() {}"), "void main() {}");
}

}  // namespace
