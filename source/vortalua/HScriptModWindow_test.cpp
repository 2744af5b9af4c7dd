// The interpreted-script fixture mod played under a real window (Xvfb), as a player
// would: the stage script's backdrop is drawn, the pause key opens the pause menu (the
// interpreted scripts hear "onPause"), Escape there changes nothing, its first entry
// resumes, and with no key pressed the song plays to its end. Frames are written to hscript-mod-window.png and
// hscript-mod-paused.png in the build folder for a person to look at.
#include <SDL.h>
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
namespace fs = std::filesystem;

std::vector<uint32_t> capture(const char* name) {
  std::vector<uint32_t> pixels;
  if (!openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels)) return pixels;
  std::string error;
  openfl::render::PngCodec::encodeFile((fs::path(VORTA_GAME_DIR).parent_path() / name).string(), 1280, 720,
                                       pixels.data(), error);
  return pixels;
}

void key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

TEST(HScriptModWindow, APlayerPausesLeavesThePauseAndLetsTheSongEnd) {
  const fs::path game(VORTA_GAME_DIR);
  if (!fs::exists(game / "assets/images/noteSkins/NOTE_assets.png")) GTEST_SKIP() << "the generated content is not built";
  VORTA_NEED_GL_WINDOW();
  const fs::path previous = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("vorta-hxwindow-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "mods");
  fs::create_directory_symlink(game / "assets", folder / "assets");
  fs::create_directory_symlink(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/hscript", folder / "mods/hxtest");
  fs::current_path(folder);
  std::vector<std::string> traces;
  runtime::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
  backend::ClientPrefs::loadDefaultKeys();
  backend::ClientPrefs::loadPrefs();
  backend::Controls::instance = runtime::make<backend::Controls>();
  backend::Mods::currentModDirectory = "hxtest";
  flixel::FlxG::autoPause = false;
  PlayState::SONG = backend::Song::loadFromJson("hx-song", "hx-song");
  ASSERT_FALSE(PlayState::SONG.isNull());

  auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  runtime::Ref<PlayState> play(PlayState::instance);
  ASSERT_TRUE(play);
  EXPECT_EQ(play->hscriptArray->length(), 3);  // global, stage and event scripts
  std::vector<uint32_t> pixels, paused;
  bool pauseOpened = false, resumed = false;
  int frames = 0;
  for (; frames < 60 * 30 && !play->transitioning && !play->isDead; ++frames) {
    flx->step(1);
    if (frames == 100) pixels = capture("hscript-mod-window.png");
    if (frames == 150) key(SDL_KEYDOWN, SDLK_RETURN);
    if (frames == 152) key(SDL_KEYUP, SDLK_RETURN);
    if (frames == 170 && play->getSubState()) {
      pauseOpened = true;
      paused = capture("hscript-mod-paused.png");
      key(SDL_KEYDOWN, SDLK_ESCAPE);
    }
    if (frames == 172) key(SDL_KEYUP, SDLK_ESCAPE);
    // The first entry of the pause menu resumes.
    if (frames == 190) key(SDL_KEYDOWN, SDLK_RETURN);
    if (frames == 192) key(SDL_KEYUP, SDLK_RETURN);
    if (frames == 230) resumed = pauseOpened && !play->getSubState() && !play->paused;
  }
  EXPECT_TRUE(pauseOpened) << "the pause key opened nothing";
  EXPECT_TRUE(resumed) << "the pause menu's resume entry left it open";
  EXPECT_EQ(play->variables->get(runtime::Dynamic("pausedSeenByHx")), runtime::Dynamic(true));
  EXPECT_TRUE(play->transitioning) << "the song did not end in " << frames << " frames";
  ASSERT_EQ(pixels.size(), 1280u * 720u);
  // The stage script's backdrop fills the view behind the characters.
  int backdrop = 0;
  for (int y = 0; y < 720; y += 2)
    for (int x = 0; x < 1280; x += 2) {
      const uint32_t c = pixels[y * 1280 + x];
      backdrop += (c & 0xFF) == 0x20 && ((c >> 8) & 0xFF) == 0x30 && ((c >> 16) & 0xFF) == 0x40;
    }
  EXPECT_GT(backdrop, 20000);
  for (const std::string& line : traces) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  flx->destroy();
  runtime::setTraceSink({});
  PlayState::SONG = runtime::Dynamic();
  backend::Mods::currentModDirectory.clear();
  fs::current_path(previous);
  fs::remove_all(folder);
}

}  // namespace
