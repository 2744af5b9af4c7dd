#include "states/MurkleFreeplayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Conductor.h"
#include "objects/Note.h"
#include "states/MenuGame.h"
#include "states/PlayState.h"

#include <array>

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

 public:
  static void pressKey(int key) { keyDown(key); }
  static void release(int key) { keyUp(key); }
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
  // The switch into the song is under way; the song itself is played in the test of a
  // whole song, which leaves it at its end.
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

// A player who presses each lane's key as its notes reach the receptors and holds it
// through the trails.
void playAlong(states::PlayState& play, std::array<bool, 4>& held) {
  const double now = backend::Conductor::songPosition;
  constexpr int kLaneKeys[4] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};
  std::array<bool, 4> press{}, hold{};
  for (int i = 0; i < play.notes->length(); ++i) {
    objects::Note* n = play.notes->member(i);
    if (!n || !n->mustPress || n->wasGoodHit || n->noteData < 0 || n->noteData > 3) continue;
    const double d = n->strumTime - now;
    if (!n->isSustainNote && d <= 12 && d > -40) press[n->noteData] = true;
    if (n->isSustainNote && d <= 120) hold[n->noteData] = true;
  }
  for (int lane = 0; lane < 4; ++lane) {
    const bool want = press[lane] ? !held[lane] : hold[lane] && held[lane];
    if (press[lane] && held[lane]) {
      OwnFreeplay::release(kLaneKeys[lane]);  // a new note on a held lane is a new press
      held[lane] = false;
      continue;
    }
    if (want && !held[lane]) OwnFreeplay::pressKey(kLaneKeys[lane]);
    if (!want && held[lane]) OwnFreeplay::release(kLaneKeys[lane]);
    held[lane] = want;
  }
}

TEST_F(OwnFreeplay, ASongPlayedToItsEndComesBackWithItsScoreSaved) {
  start(runtime::make<MurkleFreeplayState>());
  seconds(1);
  tap(SDLK_RETURN);
  seconds(2.2);
  ASSERT_EQ(screenName(), "states.PlayState");
  std::array<bool, 4> held{};
  int frames = 0;
  while (screenName() == "states.PlayState" && frames++ < 60 * 150) {
    if (auto* play = screen<states::PlayState>(); play && play->notes) playAlong(*play, held);
    step();
  }
  EXPECT_GT(frames, 60 * 30);  // the whole chart, not a quick way out
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.MurkleFreeplayState");
  EXPECT_GT(backend::Highscore::getScore("gribble-jig", 0), 0);
  EXPECT_GT(backend::Highscore::getScoreAlt("Gribble Jig"), 0);
}

}  // namespace
