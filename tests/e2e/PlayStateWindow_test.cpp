// A song of the generated "revel" mod played in bot play under a real window (Xvfb):
// countdown, notes hit on both sides, the characters singing, the pop-ups and the HUD
// drawn every frame, to the song's end. A frame from the middle of the song is written to
// play-state-window.png in the build folder for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "backend/Mods.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "openfl/render/PngCodec.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/BotPlaySettings.h"
#include "tests/support/GLWindow.h"

namespace {

using states::PlayState;

TEST(PlayStateWindow, BotPlaysARevelSongToItsEnd) {
  namespace fs = std::filesystem;
  const fs::path game(VORTA_GAME_DIR);
  if (!fs::exists(game / "mods/revel/data/gribble-jig")) GTEST_SKIP() << "the generated content is not built";
  VORTA_NEED_GL_WINDOW();
  const fs::path previous = fs::current_path();
  fs::current_path(game);
  std::vector<std::string> traces;
  runtime::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
  vorta::testing::useBotPlaySettings("revel");
  PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  ASSERT_FALSE(PlayState::SONG.isNull());

  auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  runtime::Ref<PlayState> play(PlayState::instance);
  ASSERT_TRUE(play);
  bool sang = false, opponentSang = false, popUp = false;
  const int baseMembers = play->length();
  int frames = 0;
  for (; frames < 60 * 200 && !play->transitioning && !play->isDead; ++frames) {
    flx->step(1);
    const std::string bfAnim = play->boyfriend->animation->getName();
    const std::string dadAnim = play->dad->animation->getName();
    sang |= bfAnim.rfind("sing", 0) == 0;
    opponentSang |= dadAnim.rfind("sing", 0) == 0;
    // A hit's judgement picture and digits join the screen for a moment.
    popUp |= play->length() > baseMembers + 2;
    if (frames == 60 * 20) {
      std::vector<uint32_t> pixels;
      std::string error;
      if (openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels))
        openfl::render::PngCodec::encodeFile(
            (fs::path(VORTA_GAME_DIR).parent_path() / "play-state-window.png").string(), 1280, 720, pixels.data(),
            error);
    }
  }
  int hits = 0;
  for (auto& r : play->ratingsData->items) hits += r->hits;
  EXPECT_TRUE(play->transitioning) << "the song did not end in " << frames << " frames";
  EXPECT_FALSE(play->isDead);
  EXPECT_GT(hits, 20);
  EXPECT_EQ(play->songMisses, 0);
  EXPECT_TRUE(sang);
  EXPECT_TRUE(opponentSang);
  EXPECT_TRUE(popUp);
  // The bot earns no points, but its hits are rated.
  EXPECT_EQ(play->scoreTxt->getText(), "Score: 0 | Misses: 0 | Rating: Perfect!! (100%) - SFC");
  flx->destroy();
  runtime::setTraceSink({});
  PlayState::SONG = runtime::Dynamic();
  backend::Mods::currentModDirectory.clear();
  fs::current_path(previous);
}

}  // namespace
