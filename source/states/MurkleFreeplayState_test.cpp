#include "states/MurkleFreeplayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "states/MenuGame.h"

namespace {

using runtime::Dynamic;
using states::MurkleFreeplayState;

class OwnFreeplay : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
  }
  MurkleFreeplayState* freeplay() { return screen<MurkleFreeplayState>(); }
};

TEST_F(OwnFreeplay, OpensOnTheFirstSongWithRevelCurrentAndZeroScoresStored) {
  backend::Highscore::setScore("plushmire", 1234);
  start(runtime::make<MurkleFreeplayState>());
  auto* s = freeplay();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->selectState, 1);
  EXPECT_EQ(backend::Mods::currentModDirectory, "revel");
  EXPECT_EQ(s->menuItems->member(1), s->item1.get());  // the chosen picture on top
  EXPECT_TRUE(backend::Highscore::songScores->exists(Dynamic("gribble-jig")));
  EXPECT_EQ(s->sidebar2scoreText->getText(), "Score: 1234");
  EXPECT_FALSE(s->sidebar1scoreText->visible);
  seconds(1.2);  // the bar of the chosen song slides in flush with the right edge
  EXPECT_NEAR(s->sidebar1Group->x, -s->sidebar1->getWidth(), 1);
  EXPECT_NEAR(s->sidebar2Group->x, 0, 1e-9);
}

TEST_F(OwnFreeplay, LeftAndRightTogetherSwitchOnce) {
  start(runtime::make<MurkleFreeplayState>());
  keyDown(SDLK_LEFT);
  keyDown(SDLK_RIGHT);
  step();
  EXPECT_EQ(freeplay()->selectState, 2);
  EXPECT_EQ(freeplay()->menuItems->member(1), freeplay()->item2.get());
}

TEST_F(OwnFreeplay, AcceptLoadsTheDefaultChartAndStartsTheSong) {
  start(runtime::make<MurkleFreeplayState>());
  tap(SDLK_RIGHT);
  tap(SDLK_RETURN);
  EXPECT_FALSE(freeplay()->controlsEnabled);
  tap(SDLK_LEFT);  // ignored during the wait
  EXPECT_EQ(freeplay()->selectState, 2);
  seconds(1.2);
  ASSERT_TRUE(states::PlayState::SONG.asObject());
  EXPECT_EQ(backend::Paths::formatToSongPath(backend::Records::text(states::PlayState::SONG, "song")), "plushmire");
  EXPECT_EQ(states::PlayState::storyDifficulty, 0);
  EXPECT_FALSE(states::PlayState::isStoryMode);
  EXPECT_TRUE(backend::Paths::currentLevel.has_value());
  EXPECT_TRUE(traced("CURRENT WEEK: "));
  seconds(1);
  EXPECT_EQ(screenName(), "states.PlayState");
}

TEST_F(OwnFreeplay, AMissingChartKeepsTheScreenAndItsControls) {
  std::filesystem::remove(folder_ / "mods");  // no songs anywhere
  start(runtime::make<MurkleFreeplayState>());
  tap(SDLK_RETURN);
  seconds(1.3);
  EXPECT_EQ(screenName(), "states.MurkleFreeplayState");
  EXPECT_TRUE(freeplay()->controlsEnabled);
  EXPECT_TRUE(traced("ERROR! "));
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

}  // namespace
