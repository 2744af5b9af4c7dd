// Both pause menus over a frozen song in a real window (run under Xvfb): the song under
// the menu is drawn once into a picture, and the screen through that picture equals the
// screen drawn live in the same frame. The frames are written beside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/system/UnderlayCache.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/BotPlaySettings.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ModWindowSong.h"

namespace {

namespace fs = std::filesystem;
using flixel::system::UnderlayCache;
using states::PlayState;
using states::testing::ModWindowSong;

class PauseOverFrozenSong : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    VORTA_NEED_GL_WINDOW();
    if (!fs::exists(fs::path(VORTA_GAME_DIR) / "mods/revel/data/gribble-jig")) GTEST_SKIP() << "no generated content";
    previous_ = fs::current_path();
    fs::current_path(VORTA_GAME_DIR);
    runtime::setTraceSink([](std::string_view) {});
    vorta::testing::useBotPlaySettings("revel");
    flixel::FlxG::fixedTimestep = true;
  }
  void TearDown() override {
    UnderlayCache::enabled = true;
    if (game_) game_->destroy();
    PlayState::SONG = runtime::Dynamic();
    backend::Mods::currentModDirectory.clear();
    backend::Paths::clearStoredMemory();
    runtime::setTraceSink({});
    if (!previous_.empty()) fs::current_path(previous_);
  }
  runtime::Ref<flixel::FlxGame> game_;
  fs::path previous_;
};

TEST_P(PauseOverFrozenSong, TheScreenThroughTheFrozenPictureEqualsTheLiveOne) {
  const bool murkle = GetParam();
  const std::string name = murkle ? "pause-own" : "pause-generic";
  PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  game_ = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  game_->step(60 * 6);
  ASSERT_NE(PlayState::instance, nullptr);
  PlayState::instance->useMurklePause = murkle;
  PlayState::instance->openPauseMenu();
  game_->step(60 * 2);  // every piece has slid in
  ASSERT_NE(PlayState::instance->getSubState(), nullptr);
  ASSERT_TRUE(game_->underlay().holding());
  const int taken = game_->underlay().taken();
  game_->step(30);
  EXPECT_EQ(game_->underlay().taken(), taken) << "the song under the menu is drawn once, not every frame";

  const auto cached = ModWindowSong::capture(name + "-cached.png");
  UnderlayCache::enabled = false;
  game_->onFrame(0);  // the same frame again, drawn live
  EXPECT_FALSE(game_->underlay().holding());
  const auto live = ModWindowSong::capture(name + "-live.png");
  ASSERT_EQ(cached.size(), live.size());
  ASSERT_FALSE(cached.empty());
  int differing = 0;
  for (size_t i = 0; i < cached.size(); ++i)
    if (!vorta::testing::nearRGB(cached[i] & 0xFFFFFF, live[i] & 0xFFFFFF, 3)) ++differing;
  EXPECT_LE(differing, 1280 * 720 / 1000) << "pixels off: " << differing;
}

INSTANTIATE_TEST_SUITE_P(BothMenus, PauseOverFrozenSong, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OwnPause" : "GenericPause"; });

}  // namespace
