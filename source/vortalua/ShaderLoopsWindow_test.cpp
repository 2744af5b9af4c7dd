// Mod shaders with loops, drawn in a real window (Xvfb): a loop that would run for ever
// (from Lua, and one an interpreted script makes itself) is cut at the step cap and its
// sprite still draws, a blur whose sample count is a
// uniform and a constant 64-step loop draw as written, and a shader whose loops cannot
// be found leaves its sprite drawn plain, with a line. The song plays to its end. A
// frame is written to shader-loops-window.png beside the game folder.
#include <gtest/gtest.h>

#include <fstream>

#include "flixel/FlxGame.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ModWindowSong.h"

namespace {

using states::PlayState;
using states::testing::ModWindowSong;

TEST(ShaderLoopsWindow, LoopingShadersDrawAndTheSongEnds) {
  if (!ModWindowSong::contentBuilt()) GTEST_SKIP() << "the generated content is not built";
  VORTA_NEED_GL_WINDOW();
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  ModWindowSong song("lua", "luatest", "lua-song", true);
  ASSERT_FALSE(PlayState::SONG.isNull());
  namespace fs = std::filesystem;
  const fs::path mod = "mods/luatest";
  fs::create_directories(mod / "shaders");
  const auto shader = [&](const char* name, const std::string& body) {
    std::ofstream(mod / "shaders" / (std::string(name) + ".frag")) << "#pragma header\n" << body;
  };
  shader("forever", R"(
    void main() {
      float n = 0.0;
      for (int i = 0; i < 2147483647; i++) n += 1.0;
      gl_FragColor = vec4(n > 100.0 ? 1.0 : 0.0, 0.0, 0.0, 1.0);
    })");
  shader("blur", R"(
    uniform int samples;
    void main() {
      float sum = 0.0;
      for (int i = 0; i < samples; i++)
        sum += flixel_texture2D(bitmap, openfl_TextureCoordv + vec2(0.0, float(i) * 0.0005)).g;
      gl_FragColor = vec4(0.0, sum / 32.0, 0.0, 1.0);
    })");
  shader("steps", R"(
    void main() {
      float n = 0.0;
      for (int i = 0; i < 64; i++) n += 1.0;
      gl_FragColor = vec4(0.0, 0.0, n / 64.0, 1.0);
    })");
  shader("broken", "void main() { for (int i = 0) gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }");
  std::ofstream(mod / "scripts/shaderloops.lua") << R"(
    local names = {'forever', 'blur', 'steps', 'broken'}
    function onCreatePost()
      for i, name in ipairs(names) do
        makeLuaSprite(name, nil, 40 + (i - 1) * 300, 300)
        -- The endless one small: a software renderer runs each of its pixels to the cap.
        local side = name == 'forever' and 60 or 200
        makeGraphic(name, side, side, 'FFFFFF')
        setObjectCamera(name, 'hud')
        addLuaSprite(name, true)
        initLuaShader(name)
        setSpriteShader(name, name)
      end
      setShaderInt('blur', 'samples', 32)
    end
  )";
  // An interpreted script's own shader, made in the script: a while loop with no end.
  std::ofstream(mod / "scripts/shaderloops.hx") << R"(
    function onCreatePost() {
      var s = new FlxSprite(1180, 40).makeGraphic(60, 60, 0xFFFFFFFF);
      s.cameras = [game.camHUD];
      s.shader = new FlxRuntimeShader('#pragma header\nvoid main() { float n = 0.0; while (true) n += 1.0; ' +
        'gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }');
      game.add(s);
    }
  )";

  auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  runtime::Ref<PlayState> play(PlayState::instance);
  ASSERT_TRUE(play);
  std::vector<uint32_t> pixels;
  int frames = 0;
  for (; frames < 60 * 30 && !play->transitioning && !play->isDead; ++frames) {
    flx->step(1);
    if (frames == 30) pixels = ModWindowSong::capture("shader-loops-window.png");
  }
  EXPECT_TRUE(play->transitioning) << "the song did not end in " << frames << " frames";
  ASSERT_EQ(pixels.size(), 1280u * 720u);
  // Each square is about 100 x 100 samples, the endless one 30 x 30.
  EXPECT_GT(ModWindowSong::count(pixels, 0xFF0000, 8), 800);
  EXPECT_GT(ModWindowSong::count(pixels, 0xFFFF00, 8), 800);
  EXPECT_GT(ModWindowSong::count(pixels, 0x00FF00, 8), 8000);
  EXPECT_GT(ModWindowSong::count(pixels, 0x0000FF, 8), 8000);
  EXPECT_GT(ModWindowSong::count(pixels, 0xFFFFFF, 8), 8000);
  EXPECT_EQ(ModWindowSong::count(pixels, 0xFF00FF, 8), 0);
  int said = 0;
  for (const std::string& line : lines) said += line.find("Shader: drawn without it, its loops cannot be bounded") == 0;
  EXPECT_EQ(said, 1);
  // Every bounded program compiled.
  for (const std::string& line : lines) EXPECT_EQ(line.find("Error compiling"), std::string::npos) << line;
  flx->destroy();
  runtime::setTraceSink({});
}

}  // namespace
