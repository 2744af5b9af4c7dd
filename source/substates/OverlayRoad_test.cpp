// The overlays as a player meets them, in a real window under Xvfb: the game's root
// object starts on the title screen and keys go in through the window system's event
// queue. A song of the game's own mod is paused with Enter, resumed, restarted and left
// through the pause menu; then a player who presses nothing dies, retries with Enter,
// dies again and leaves with Escape; then the generic pause menu leads to the free-play
// list, where Control opens the gameplay modifiers and R the score-reset prompt. Each
// overlay is written as a PNG into the build folder for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/Conductor.h"
#include "flixel/FlxG.h"
#include "states/PlayState.h"
#include "substates/GameOverSubstate.h"
#include "substates/GameplayChangersSubstate.h"
#include "substates/MurklePauseSubState.h"
#include "substates/PauseSubState.h"
#include "substates/ResetScoreSubState.h"
#include "tests/support/WindowRoad.h"

namespace {

using states::PlayState;

class OverlayRoad : public states::testing::WindowRoad {
 protected:
  // Seconds of frames until the condition holds; false when it never did.
  template <class F>
  bool within(double s, F done) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  // From the game's own free play into its first song.
  bool intoASong() {
    press(SDLK_RETURN);
    return within(4, [&] { return screenName() == "states.PlayState"; });
  }
};

TEST_F(OverlayRoad, PauseGameOverAndTheFreePlayOverlays) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing(true);
  startGame();
  seconds(1.5);
  ASSERT_EQ(screenName(), "states.TitleState");
  press(SDLK_RETURN);  // the cover goes
  seconds(4.5);
  press(SDLK_RETURN);
  ASSERT_TRUE(within(4, [&] { return screenName() == "states.MainMenuState"; }));
  seconds(1);
  press(SDLK_RETURN);
  ASSERT_TRUE(within(4, [&] { return screenName() == "states.MurkleFreeplayState"; }));
  seconds(1);
  ASSERT_TRUE(intoASong());
  seconds(4.5);  // the countdown, then the song

  // Pause, resume.
  PlayState* first = PlayState::instance;
  press(SDLK_RETURN);
  step();
  ASSERT_NE(dynamic_cast<substates::MurklePauseSubState*>(overlay()), nullptr);
  const double pausedAt = backend::Conductor::songPosition;
  seconds(2);  // every piece has slid in
  EXPECT_GT(lit(shot("overlay-pause")), 200000);
  EXPECT_DOUBLE_EQ(backend::Conductor::songPosition, pausedAt);
  press(SDLK_RETURN);  // Resume
  seconds(1);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_FALSE(first->paused);
  EXPECT_GT(backend::Conductor::songPosition, pausedAt + 500);

  // Restart.
  press(SDLK_RETURN);
  step();
  press(SDLK_DOWN);
  press(SDLK_RETURN);  // Restart Song
  ASSERT_TRUE(within(4, [&] { return PlayState::instance && PlayState::instance != first; }));
  seconds(4.5);
  shot("overlay-restarted");
  EXPECT_FALSE(PlayState::instance->paused);

  // Leave.
  press(SDLK_RETURN);
  step();
  press(SDLK_UP);  // wraps to Exit to menu
  press(SDLK_RETURN);
  ASSERT_TRUE(within(4, [&] { return screenName() == "states.MurkleFreeplayState"; }));
  seconds(1);

  // A player who presses nothing dies; Enter retries.
  ASSERT_TRUE(intoASong());
  ASSERT_TRUE(within(120, [&] { return PlayState::instance && PlayState::instance->isDead; }));
  step();
  auto* over = dynamic_cast<substates::GameOverSubstate*>(overlay());
  ASSERT_NE(over, nullptr);
  seconds(0.4);
  shot("overlay-gameover-dying");
  seconds(2);
  EXPECT_TRUE(over->startedDeath);
  EXPECT_GT(lit(shot("overlay-gameover")), 2000);
  PlayState* dead = PlayState::instance;
  press(SDLK_RETURN);
  seconds(0.3);
  shot("overlay-gameover-retry");
  ASSERT_TRUE(within(5, [&] { return PlayState::instance && PlayState::instance != dead; }));

  // Dying again; Escape leaves for free play.
  ASSERT_TRUE(within(120, [&] { return PlayState::instance && PlayState::instance->isDead; }));
  seconds(1);
  press(SDLK_ESCAPE);
  ASSERT_TRUE(within(4, [&] { return screenName() == "states.MurkleFreeplayState"; }));
  seconds(1);

  // The generic pause menu, as a script asks for it, leads to the free-play list.
  ASSERT_TRUE(intoASong());
  seconds(4.5);
  PlayState::instance->useMurklePause = false;
  press(SDLK_RETURN);
  step();
  ASSERT_NE(dynamic_cast<substates::PauseSubState*>(overlay()), nullptr);
  seconds(1.5);
  EXPECT_GT(lit(shot("overlay-pause-generic")), 10000);
  press(SDLK_UP);  // wraps to Exit to menu
  press(SDLK_RETURN);
  ASSERT_TRUE(within(4, [&] { return screenName() == "states.FreeplayState"; }));
  seconds(1.5);
  shot("overlay-freeplay-list");

  press(SDLK_LCTRL);
  step();
  ASSERT_NE(dynamic_cast<substates::GameplayChangersSubstate*>(overlay()), nullptr);
  seconds(0.5);
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  press(SDLK_RIGHT);  // the playback rate a step up
  seconds(0.5);
  EXPECT_GT(lit(shot("overlay-modifiers")), 20000);
  press(SDLK_ESCAPE);
  ASSERT_TRUE(within(1, [&] { return overlay() == nullptr; }));
  EXPECT_DOUBLE_EQ(backend::ClientPrefs::getGameplaySetting("songspeed").toFloat(), 1.05);

  press(SDLK_r);
  step();
  ASSERT_NE(dynamic_cast<substates::ResetScoreSubState*>(overlay()), nullptr);
  seconds(0.6);
  EXPECT_GT(lit(shot("overlay-reset-score")), 20000);
  press(SDLK_ESCAPE);
  ASSERT_TRUE(within(1, [&] { return overlay() == nullptr; }));
  EXPECT_EQ(screenName(), "states.FreeplayState");
}

}  // namespace
