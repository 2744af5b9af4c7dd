/*
 * Runs the shader functions from real Lua code against a small fragment shader written into a test
 * mod, and checks both the returned values and the logged lines. SetUp prepares the song, the
 * script and three sprites, and each test then passes Lua expressions through eval. The
 * expressions build on each other, since a uniform can be read back only after a shader was put on
 * the sprite, so their order matters.
 */
#include "vortalua/ShaderFunctions.h"

#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

class ShaderScripts : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip inside the base SetUp returns from that function alone, so this one has to stop
    // itself before it uses a game that was not set up.
    if (IsSkipped()) return;
    setting("shaders", Dynamic(true));
    std::filesystem::create_directories(gameFolder() / "mods/playtest/shaders");
    std::ofstream(gameFolder() / "mods/playtest/shaders/glow.frag") << R"(
      #pragma header
      uniform float amount;
      uniform bool lit;
      uniform int count;
      uniform float weights[3];
      void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv) * amount; }
    )";
    play("tiny");
    // The script's own eval compiles an expression behind "return ", so its value comes back;
    // assert turns a syntax error into a Lua error. The sprite "plain" is never given a shader.
    lua = run("shaders", R"(
      function eval(code) return assert(loadstring('return ' .. code))() end
      function onCreate()
        makeLuaSprite('a', nil, 0, 0)
        makeLuaSprite('b', nil, 0, 0)
        makeLuaSprite('plain', nil, 0, 0)
      end
    )");
    lua->set("luaDebugMode", Dynamic(true));
  }
  // The code travels as an argument, so quotes inside it need no escaping.
  Dynamic eval(const std::string& code) { return call(*lua, "eval", {Dynamic(code)}); }
  runtime::Ref<BopkinLua> lua;
};

TEST_F(ShaderScripts, UniformsOfARealShaderAreSetAndReadPerSprite) {
  EXPECT_EQ(eval("initLuaShader('glow')"), Dynamic(true));
  // Cleared so that the line checked next can come only from the second load.
  traces.clear();
  EXPECT_EQ(eval("initLuaShader('glow')"), Dynamic(true));
  EXPECT_TRUE(traced("Shader glow was already initialized!"));
  EXPECT_EQ(eval("setSpriteShader('a', 'glow')"), Dynamic(true));
  EXPECT_EQ(eval("setSpriteShader('b', 'glow')"), Dynamic(true));
  auto* pair = lua->runtimeShaders->get(Dynamic("glow")).as<runtime::ArrayBase>();
  ASSERT_TRUE(pair);
  EXPECT_TRUE(pair->at(1).isNull());  // no vertex file: the default one
  // Run in order, with reads relying on the writes above them. Setting 0.5 on "a" must not show on
  // "b", which proves that the shaders are separate. An integer uniform given 3.9 reads back as 3,
  // and an undeclared one accepts a write but reads as nil.
  const std::pair<const char*, const char*> cases[] = {
      {"setShaderFloat('a', 'amount', 0.5)", "true"},
      {"getShaderFloat('a', 'amount')", "0.5"},
      {"tostring(getShaderFloat('b', 'amount') == 0.5)", "false"},
      {"setShaderBool('a', 'lit', true)", "true"},
      {"getShaderBool('a', 'lit')", "true"},
      {"setShaderInt('a', 'count', 3.9)", "true"},
      {"getShaderInt('a', 'count')", "3"},
      {"setShaderFloatArray('a', 'weights', {1, 2, 3})", "true"},
      {"table.concat(getShaderFloatArray('a', 'weights'), ',')", "1,2,3"},
      {"setShaderFloat('a', 'notDeclared', 1)", "true"},
      {"tostring(getShaderFloat('a', 'notDeclared') == nil)", "true"},
      {"setShaderSampler2D('a', 'bitmap', 'no/such/image')", "false"},
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(eval(code).toString(), want) << code;
  auto* sprite = playState()->modchartSprites->get(Dynamic("a")).as<flixel::FlxSprite>();
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(dynamic_cast<flixel::addons::display::FlxRuntimeShader*>(sprite->shader.get()));
  EXPECT_EQ(eval("removeSpriteShader('a')"), Dynamic(true));
  EXPECT_FALSE(sprite->shader);
  // The result tells whether the sprite exists, not whether it had a shader.
  EXPECT_EQ(eval("removeSpriteShader('plain')"), Dynamic(true));
  EXPECT_EQ(eval("removeSpriteShader('nothing')"), Dynamic(false));
}

TEST_F(ShaderScripts, MissingShadersAndSpritesWithoutOneAreReported) {
  traces.clear();
  // One failed call logs twice: first the loader for the missing files, then setSpriteShader
  // itself.
  EXPECT_EQ(eval("setSpriteShader('a', 'nope')"), Dynamic(false));
  EXPECT_TRUE(traced("Missing shader nope .frag AND .vert files!"));
  EXPECT_TRUE(traced("setSpriteShader: Shader nope is missing!"));
  traces.clear();
  EXPECT_EQ(eval("setShaderFloat('plain', 'amount', 1)"), Dynamic(false));
  EXPECT_TRUE(traced("setShaderFloat: Shader is not FlxRuntimeShader!"));
  traces.clear();
  // A missing object gives nil instead of an error, with a line from the lookup and another from
  // the getter.
  EXPECT_EQ(eval("getShaderInt('nothing', 'count') == nil"), Dynamic(true));
  EXPECT_TRUE(traced("Error on getting shader: Object nothing not found"));
  EXPECT_TRUE(traced("getShaderInt: Shader is not FlxRuntimeShader!"));
}

TEST_F(ShaderScripts, WithShadersOffNoneIsLoadedButUniformsStillWork) {
  // Works without initLuaShader because setSpriteShader loads the shader itself. It must come
  // before the setting is turned off, so that "a" has a shader for the checks below.
  EXPECT_EQ(eval("setSpriteShader('a', 'glow')"), Dynamic(true));
  setting("shaders", Dynamic(false));
  // False although the shader is already in the store: the setting is tested before the loader is
  // called.
  EXPECT_EQ(eval("initLuaShader('glow')"), Dynamic(false));
  EXPECT_EQ(eval("setSpriteShader('b', 'glow')"), Dynamic(false));
  EXPECT_EQ(eval("setShaderFloat('a', 'amount', 2)"), Dynamic(true));
  EXPECT_EQ(eval("getShaderFloat('a', 'amount')").toFloat(), 2);
  // A second script that loaded nothing reaches the same sprite's uniforms.
  auto other = run("other", "function go() return getShaderFloat('a', 'amount') end");
  EXPECT_EQ(call(*other, "go").toFloat(), 2);
}

}  // namespace
}  // namespace vortalua::testing
