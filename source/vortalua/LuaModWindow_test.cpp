// The Lua fixture mod played in bot play under a real window (Xvfb): the stage script's
// backdrop and the global script's square and debug line are drawn. A frame from the
// middle of the song is written to lua-mod-window.png in the build folder for a person
// to look at.
#include <gtest/gtest.h>

#include "flixel/FlxGame.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ModWindowSong.h"

namespace {

using states::PlayState;
using states::testing::ModWindowSong;

TEST(LuaModWindow, TheScriptedSongPlaysInAWindow) {
  if (!ModWindowSong::contentBuilt()) GTEST_SKIP() << "the generated content is not built";
  VORTA_NEED_GL_WINDOW();
  runtime::setTraceSink([](std::string_view) {});
  ModWindowSong song("lua", "luatest", "lua-song", true);
  ASSERT_FALSE(PlayState::SONG.isNull());

  auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  runtime::Ref<PlayState> play(PlayState::instance);
  ASSERT_TRUE(play);
  EXPECT_GE(play->luaArray->length(), 4);
  std::vector<uint32_t> pixels;
  int frames = 0;
  for (; frames < 60 * 30 && !play->transitioning && !play->isDead; ++frames) {
    flx->step(1);
    if (frames == 100) pixels = ModWindowSong::capture("lua-mod-window.png");
  }
  EXPECT_TRUE(play->transitioning) << "the song did not end in " << frames << " frames";
  ASSERT_EQ(pixels.size(), 1280u * 720u);
  // The stage's backdrop fills the view behind everything; the global script's
  // half-transparent magenta square is drawn over it.
  EXPECT_GT(ModWindowSong::count(pixels, 0x203040), 20000);
  EXPECT_GT(ModWindowSong::count(pixels, 0x9018A0, 7), 20);
  flx->destroy();
  runtime::setTraceSink({});
}

}  // namespace
