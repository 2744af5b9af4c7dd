// The interpreted-script fixture mod played under a real window (Xvfb), as a player
// would: the stage script's backdrop is drawn, the pause key opens the pause menu (the
// interpreted scripts hear "onPause"), Escape there changes nothing, its first entry
// resumes, and with no key pressed the song plays to its end. Frames are written to hscript-mod-window.png and
// hscript-mod-paused.png in the build folder for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include "flixel/FlxGame.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ModWindowSong.h"

namespace {

using states::PlayState;
using states::testing::ModWindowSong;

void key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

TEST(HScriptModWindow, APlayerPausesLeavesThePauseAndLetsTheSongEnd) {
  if (!ModWindowSong::contentBuilt()) GTEST_SKIP() << "the generated content is not built";
  VORTA_NEED_GL_WINDOW();
  std::vector<std::string> traces;
  runtime::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
  ModWindowSong song("hscript", "hxtest", "hx-song", false);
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
    if (frames == 100) pixels = ModWindowSong::capture("hscript-mod-window.png");
    if (frames == 150) key(SDL_KEYDOWN, SDLK_RETURN);
    if (frames == 152) key(SDL_KEYUP, SDLK_RETURN);
    if (frames == 170 && play->getSubState()) {
      pauseOpened = true;
      paused = ModWindowSong::capture("hscript-mod-paused.png");
      key(SDL_KEYDOWN, SDLK_ESCAPE);
    }
    if (frames == 172) key(SDL_KEYUP, SDLK_ESCAPE);
    // The first entry of the pause menu resumes.
    if (frames == 190) key(SDL_KEYDOWN, SDLK_RETURN);
    if (frames == 192) key(SDL_KEYUP, SDLK_RETURN);
    if (frames == 230) resumed = pauseOpened && !play->getSubState() && !play->paused;
  }
  EXPECT_TRUE(pauseOpened) << "the pause key opened nothing";
  EXPECT_EQ(paused.size(), 1280u * 720u);
  EXPECT_TRUE(resumed) << "the pause menu's resume entry left it open";
  EXPECT_EQ(play->variables->get(runtime::Dynamic("pausedSeenByHx")), runtime::Dynamic(true));
  EXPECT_TRUE(play->transitioning) << "the song did not end in " << frames << " frames";
  ASSERT_EQ(pixels.size(), 1280u * 720u);
  // The stage script's backdrop fills the view behind the characters.
  EXPECT_GT(ModWindowSong::count(pixels, 0x203040), 20000);
  for (const std::string& line : traces) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  flx->destroy();
  runtime::setTraceSink({});
}

}  // namespace
