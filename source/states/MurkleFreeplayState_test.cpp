#include "states/MurkleFreeplayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/WeekData.h"
#include "backend/Conductor.h"
#include "objects/Note.h"
#include "tests/support/MenuGame.h"
#include "states/PlayState.h"
#include "tests/runtime/ScriptCalls.h"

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

TEST_F(OwnFreeplay, MadeByNameItWaitsWithItsControlsOffAndTheTwoTitles) {
  Dynamic made = runtime::testing::construct("states.MurkleFreeplayState", {Dynamic(), Dynamic()});
  ASSERT_TRUE(made.as<MurkleFreeplayState>());
  auto field = [&](const char* name) { return made.asObject()->getField(name); };
  EXPECT_EQ(field("selectState").toInt(), 0);
  EXPECT_EQ(field("globalTweenCompleteTime").toFloat(), 1);
  EXPECT_FALSE(field("controlsEnabled").truthy());
  EXPECT_TRUE(field("bg").isNull());
  EXPECT_EQ(field("songList").toString(), "[Gribble Jig,Plushmire]");
  // Before its build, switching does nothing but the sound.
  runtime::testing::callOn(made, "changeSelection");
  EXPECT_EQ(field("selectState").toInt(), 0);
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
  backend::Difficulty::copyFrom({"Easy", "Normal", "Hard"});  // as the generic list leaves it
  start(runtime::make<MurkleFreeplayState>());
  tap(SDLK_RIGHT);
  tap(SDLK_RETURN);
  EXPECT_FALSE(freeplay()->controlsEnabled);
  tap(SDLK_LEFT);  // ignored during the wait
  EXPECT_EQ(freeplay()->selectState, 2);
  seconds(1.2);
  ASSERT_TRUE(states::PlayState::SONG.asObject());
  EXPECT_EQ(backend::Paths::formatToSongPath(backend::Records::text(states::PlayState::SONG, "song")), "plushmire");
  // The default chart is the default difficulty's, whatever list an earlier screen left.
  EXPECT_EQ(backend::Difficulty::getString(states::PlayState::storyDifficulty), "Normal");
  EXPECT_EQ(backend::Difficulty::getFilePath(states::PlayState::storyDifficulty), "");
  EXPECT_GE(backend::Difficulty::list->length(), 2);  // the pause menu offers the others
  EXPECT_FALSE(states::PlayState::isStoryMode);
  EXPECT_TRUE(backend::Paths::currentLevel.has_value());
  // The song's own week is named, not the first week of the list.
  EXPECT_TRUE(traced("CURRENT WEEK: revel"));
  EXPECT_EQ(backend::WeekData::weeksList->at(states::PlayState::storyWeek).toString(), "revel");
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

TEST_F(OwnFreeplay, ASwitchDuringASlideStartsBothSlidesAgainFromWhereTheBarsAre) {
  start(runtime::make<MurkleFreeplayState>());
  auto* s = freeplay();
  EXPECT_EQ(playing("scrollMenu", 0.4), 1);  // once, for the opening selection
  seconds(0.1);
  const double partWay = s->sidebar1Group->x;
  ASSERT_LT(partWay, 0);
  ASSERT_GT(partWay, -s->sidebar1->getWidth());
  tap(SDLK_RIGHT);
  EXPECT_EQ(s->selectState, 2);
  EXPECT_EQ(s->menuBars->member(1), s->sidebar2Group.get());  // the chosen bar on top
  // Bar 1 turns back from where it was, without a jump.
  EXPECT_GT(s->sidebar1Group->x, partWay);
  EXPECT_LT(s->sidebar1Group->x, partWay / 2);
  EXPECT_LT(s->sidebar2Group->x, 0);
  seconds(0.93);
  EXPECT_LT(s->sidebar1Group->x, 0);  // a whole second, not what was left of the first slide
  seconds(0.1);
  EXPECT_NEAR(s->sidebar1Group->x, 0, 1e-9);
  EXPECT_NEAR(s->sidebar2Group->x, -s->sidebar2->getWidth(), 1e-9);
}

TEST_F(OwnFreeplay, PressesOfOneFrameAreTakenInTheirOrder) {
  {
    SCOPED_TRACE("a direction, then accept: the newly chosen song plays");
    start(runtime::make<MurkleFreeplayState>());
    keyDown(SDLK_LEFT);
    keyDown(SDLK_RETURN);
    step();
    keyUp(SDLK_LEFT);
    keyUp(SDLK_RETURN);
    seconds(1.2);
    ASSERT_TRUE(states::PlayState::SONG.asObject());
    EXPECT_EQ(backend::Paths::formatToSongPath(backend::Records::text(states::PlayState::SONG, "song")), "plushmire");
    game->destroy();
    game.reset();
  }
  {
    SCOPED_TRACE("back, then accept: both run, and the main menu wins");
    states::PlayState::SONG = {};
    start(runtime::make<MurkleFreeplayState>());
    keyDown(SDLK_ESCAPE);
    keyDown(SDLK_RETURN);
    step();
    keyUp(SDLK_ESCAPE);
    keyUp(SDLK_RETURN);
    EXPECT_FALSE(freeplay()->controlsEnabled);
    EXPECT_FALSE(freeplay()->persistentUpdate);
    EXPECT_EQ(playing("cancelMenu", 1), 1);
    EXPECT_EQ(playing("confirmMenu", 1), 1);
    seconds(1.5);
    EXPECT_EQ(screenName(), "states.MainMenuState");
    EXPECT_FALSE(states::PlayState::SONG.asObject());
    EXPECT_EQ(backend::Mods::currentModDirectory, "revel");
  }
}

TEST_F(OwnFreeplay, TheGoButtonFlickersOnlyWithFlashingLightsAndEndsHidden) {
  for (bool flashing : {true, false}) {
    start(runtime::make<MurkleFreeplayState>());
    backend::ClientPrefs::data->flashing = flashing;
    auto* s = freeplay();
    tap(SDLK_RETURN);
    int shown = 0;
    for (int frame = 0; frame < 64; ++frame) {
      shown += s->selectButt->visible;
      step();
    }
    EXPECT_EQ(shown > 0, flashing);
    EXPECT_LT(shown, 64);
    step(4);  // past the 1.1 s
    EXPECT_FALSE(s->selectButt->visible);
    game->destroy();
    game.reset();
  }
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
  EXPECT_GT(backend::Highscore::getScore("gribble-jig", states::PlayState::storyDifficulty), 0);
  EXPECT_GT(backend::Highscore::getScoreAlt("Gribble Jig"), 0);
}

}  // namespace
