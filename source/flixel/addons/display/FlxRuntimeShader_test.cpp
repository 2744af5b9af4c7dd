/*
 * Checks shaders made from the default programs and from mod-style text: which uniforms they
 * declare, how typed access stores and returns values, and how they are created by name through
 * the registry. The fixture collects trace lines for each test, because a refused access shows
 * itself only as a warning and a null result.
 */
#include "flixel/addons/display/FlxRuntimeShader.h"

#include <gtest/gtest.h>

#include "runtime/Registry.h"
#include "runtime/Trace.h"

namespace {

using flixel::addons::display::FlxRuntimeShader;
using runtime::Dynamic;

class RuntimeShader : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  // The sink holds a pointer to this fixture, so it has to go before the fixture does; a later
  // trace would otherwise write into a destroyed object.
  void TearDown() override { runtime::setTraceSink({}); }
  // Compares whole lines, so expected texts must match to the last full stop.
  bool traced(const std::string& line) const { return std::find(traces.begin(), traces.end(), line) != traces.end(); }
  std::vector<std::string> traces;
};

// Keeps the order of the list, so the comparisons below check the order of the parameters as well
// as their names.
std::vector<std::string> names(const runtime::ArrayBase* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->length(); ++i) out.push_back(list->at(i).get("name").toString());
  return out;
}

TEST_F(RuntimeShader, DefaultPairDeclaresTheEngineParameters) {
  FlxRuntimeShader shader;
  EXPECT_TRUE(traced("Loading default fragment source..."));
  EXPECT_EQ(names(shader.__paramFloat.get()),
            (std::vector<std::string>{"openfl_Alpha", "openfl_ColorMultiplier", "openfl_ColorOffset", "openfl_Position",
                                      "openfl_TextureCoord", "alpha", "colorMultiplier", "colorOffset", "openfl_Matrix",
                                      "openfl_TextureSize"}));
  EXPECT_EQ(names(shader.__paramBool.get()),
            (std::vector<std::string>{"openfl_HasColorTransform", "hasColorTransform", "hasTransform"}));
  EXPECT_EQ(names(shader.__inputBitmapData.get()), std::vector<std::string>{"bitmap"});
  EXPECT_EQ(shader.toString(), "FlxRuntimeShader");
  EXPECT_EQ(shader.glslVersion, 120);
}

TEST_F(RuntimeShader, ModTextGetsTheHeaderAndItsOwnUniforms) {
  const std::string frag =
      "#pragma header\nuniform float iTime;\nuniform vec3 tint;\nuniform int steps;\nuniform bool flash;\n"
      "uniform highp float gl_Fake;\nuniform mediump vec4 shade;\nuniform sampler2D noise;\n"
      "void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv); }\n";
  // The vertex text is left to the default, and version 300 replaces the usual 120 so that the
  // "#version" line checked below can only come from the argument.
  FlxRuntimeShader shader(frag, std::nullopt, 300);
  EXPECT_TRUE(traced("Loading fragment source from argument..."));
  EXPECT_EQ(shader.glFragmentSource().find("#pragma header"), std::string::npos);
  EXPECT_NE(shader.glFragmentSource().find("vec4 flixel_texture2D"), std::string::npos);
  EXPECT_EQ(shader.finalSource(shader.glFragmentSource(), shader.glslVersion).rfind("#version 300", 0), 0u);
  ASSERT_NE(shader.parameter("iTime"), nullptr);
  EXPECT_EQ(shader.parameter("tint")->__length, 3);
  EXPECT_TRUE(shader.parameter("steps")->__isInt);
  // A precision word makes the type word the name, as the declaration scan reads it.
  EXPECT_EQ(shader.parameter("shade"), nullptr);
  EXPECT_NE(shader.parameter("vec4"), nullptr);
  EXPECT_NE(shader.input("noise"), nullptr);

  shader.setFloat("iTime", 2.5);
  EXPECT_EQ(shader.getFloat("iTime").toFloat(), 2.5);
  shader.setBool("flash", true);
  EXPECT_TRUE(shader.getBool("flash").truthy());
  auto values = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(0.1), Dynamic(0.2), Dynamic(0.3)});
  shader.setFloatArray("tint", values);
  EXPECT_EQ(shader.getFloatArray("tint").asObject(), values.get());  // the same list, not a copy
  shader.setInt("steps", 4);
  // setInt stored the 4 as a list of one, and the array getter returns that list, hence length 1.
  EXPECT_EQ(shader.getIntArray("steps").get("length").toInt(), 1);
}

TEST_F(RuntimeShader, WrongKindsAndUnknownNamesWarnAndGiveNothing) {
  FlxRuntimeShader shader("#pragma header\nuniform bool flash;\nuniform float level;\nvoid main() {}\n");
  // "flash" exists but is a bool, so the float getter treats it as not found.
  EXPECT_TRUE(shader.getFloat("flash").isNull());
  EXPECT_TRUE(traced("[WARN] Shader float property flash not found."));
  EXPECT_TRUE(shader.getBool("flash").isNull());  // never set
  EXPECT_TRUE(traced("[WARN] Shader bool property flash not found."));
  // "level" is a float, and an int is not converted to fit it.
  shader.setInt("level", 3);
  EXPECT_TRUE(traced("[WARN] Shader int property level not found."));
  // The name lookup fails first, so the null bitmap is never stored.
  shader.setSampler2D("nothing", nullptr);
  EXPECT_TRUE(traced("[WARNING] Shader sampler2D property nothing not found."));
}

TEST_F(RuntimeShader, PragmasAndEmptyTexts) {
  FlxRuntimeShader plain("void main() {}\n");
  EXPECT_EQ(plain.glFragmentSource(), "void main() {}\n");  // no pragma: nothing added
  FlxRuntimeShader twice("#pragma header\n#pragma header\nvoid main() {}\n");
  const std::string& t = twice.glFragmentSource();
  // The first and last positions differ only if the header went in twice, once for each marker.
  EXPECT_NE(t.find("vec4 flixel_texture2D"), t.rfind("vec4 flixel_texture2D"));
  // A present but empty text, unlike a missing one, must not turn into the default program.
  FlxRuntimeShader empty(std::string(""));
  EXPECT_EQ(empty.glFragmentSource(), "");
  EXPECT_NE(plain.buildPrecisionHeaders().find("precision highp float;"), std::string::npos);
}

TEST_F(RuntimeShader, ScriptsCreateItByName) {
  const auto* cls = runtime::Registry::instance().findClass("flixel.addons.display.FlxRuntimeShader");
  ASSERT_NE(cls, nullptr);
  // The two nulls stand for the vertex text and the version, so the script path also has to fall
  // back to the default program and to 120.
  Dynamic args[] = {Dynamic("#pragma header\nuniform float amount;\nvoid main() {}\n"), Dynamic(), Dynamic()};
  Dynamic made = cls->create(args);
  auto* shader = made.as<FlxRuntimeShader>();
  ASSERT_NE(shader, nullptr);
  // An integer is passed where setFloat takes a double, so the call also tests the argument
  // conversion.
  Dynamic set[] = {Dynamic("amount"), Dynamic(7)};
  shader->callMethod("setFloat", set);
  Dynamic get[] = {Dynamic("amount")};
  EXPECT_EQ(shader->callMethod("getFloat", get).toFloat(), 7);
  // Finds a method name, since thisHasField searches methods along with fields.
  EXPECT_TRUE(shader->callMethod("thisHasField", std::vector<Dynamic>{Dynamic("setFloat")}).truthy());
  EXPECT_EQ(shader->getField("_glslVersion").toInt(), 120);
}

}  // namespace
