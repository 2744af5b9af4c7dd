// The Lua fixture mod played in bot play under a real window (Xvfb): the stage script's
// backdrop and the global script's square and debug line are drawn. A frame from the
// middle of the song is written to lua-mod-window.png in the build folder for a person
// to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "openfl/render/PngCodec.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/GLWindow.h"

namespace {

using states::PlayState;

TEST(LuaModWindow, TheScriptedSongPlaysInAWindow) {
  namespace fs = std::filesystem;
  const fs::path game(VORTA_GAME_DIR);
  if (!fs::exists(game / "assets/images/noteSkins/NOTE_assets.png")) GTEST_SKIP() << "the generated content is not built";
  VORTA_NEED_GL_WINDOW();
  const fs::path previous = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("vorta-luawindow-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "mods");
  fs::create_directory_symlink(game / "assets", folder / "assets");
  fs::create_directory_symlink(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/lua", folder / "mods/luatest");
  fs::current_path(folder);
  runtime::setTraceSink([](std::string_view) {});
  backend::ClientPrefs::loadDefaultKeys();
  backend::ClientPrefs::loadPrefs();
  backend::Controls::instance = runtime::make<backend::Controls>();
  backend::ClientPrefs::data->gameplaySettings->set(runtime::Dynamic("botplay"), runtime::Dynamic(true));
  backend::Mods::currentModDirectory = "luatest";
  flixel::FlxG::autoPause = false;
  PlayState::SONG = backend::Song::loadFromJson("lua-song", "lua-song");
  ASSERT_FALSE(PlayState::SONG.isNull());

  auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  runtime::Ref<PlayState> play(PlayState::instance);
  ASSERT_TRUE(play);
  EXPECT_GE(play->luaArray->length(), 4);
  std::vector<uint32_t> pixels;
  int frames = 0;
  for (; frames < 60 * 30 && !play->transitioning && !play->isDead; ++frames) {
    flx->step(1);
    if (frames == 100 && openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels)) {
      std::string error;
      openfl::render::PngCodec::encodeFile((game.parent_path() / "lua-mod-window.png").string(), 1280, 720,
                                           pixels.data(), error);
    }
  }
  EXPECT_TRUE(play->transitioning) << "the song did not end in " << frames << " frames";
  ASSERT_EQ(pixels.size(), 1280u * 720u);
  // The stage's backdrop fills the view behind everything; the global script's
  // half-transparent magenta square is drawn over it. Pixels are R, G, B, A bytes.
  int backdrop = 0, square = 0;
  for (int y = 0; y < 720; y += 2)
    for (int x = 0; x < 1280; x += 2) {
      const uint32_t c = pixels[y * 1280 + x];
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      backdrop += r == 0x20 && g == 0x30 && b == 0x40;
      square += std::abs(r - 144) < 8 && std::abs(g - 24) < 8 && std::abs(b - 160) < 8;
    }
  EXPECT_GT(backdrop, 20000);
  EXPECT_GT(square, 20);
  flx->destroy();
  runtime::setTraceSink({});
  PlayState::SONG = runtime::Dynamic();
  backend::Mods::currentModDirectory.clear();
  fs::current_path(previous);
  fs::remove_all(folder);
}

}  // namespace
