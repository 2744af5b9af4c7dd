// The game-over screen over a lost song on the headless backend: death, the camera and
// music timeline, retry, back, and the chart's own names for its assets.
#include <gtest/gtest.h>

#include <algorithm>

#include "backend/Records.h"
#include "flixel/FlxCamera.h"
#include "states/MurkleFreeplayState.h"
#include "substates/GameOverSubstate.h"
#include "tests/support/SongOverlays.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;
using substates::GameOverSubstate;

// Shared steps for losing a song and for counting the sounds that are heard, on top of the song
// helpers of SongOverlays.
class GameOverTest : public states::testing::SongOverlays {
 protected:
  // A song of the game's own mod, lost at one second in.
  Ref<PlayState> lost() {
    Ref<PlayState> p = revelSong(1000);
    // Health is set directly, so the loss does not depend on missed notes.
    p->health = 0;
    frame();
    frame();  // the screen opens at the start of the next frame
    // The caller's counted reference keeps the lost song alive, so it can still be compared with
    // the screen that replaces it.
    return p;
  }
  // The managed sounds playing now whose file name holds the key.
  static int playing(std::string_view key) {
    int n = 0;
    for (auto& s : flixel::FlxG::sound->list->members->items) {
      // Members that are no FlxSound give null here and count as 0; the checks run left to right,
      // so getSound is tested before its path is read.
      auto* sound = dynamic_cast<flixel::sound::FlxSound*>(s.get());
      n +=
          sound && sound->getPlaying() && sound->getSound() && sound->getSound()->path().find(key) != std::string::npos;
    }
    return n;
  }
};

// Walks through the whole timeline in order: opening, camera turn at frame 12, loop music, then
// the looping animation.
TEST_F(GameOverTest, HealthAtZeroOpensTheScreenThatPlaysTheDeathThenLoops) {
  Ref<PlayState> p = lost();
  auto* over = dynamic_cast<GameOverSubstate*>(p->getSubState());
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(GameOverSubstate::instance, over);
  EXPECT_TRUE(p->isDead);
  EXPECT_EQ(PlayState::deathCounter, 1);
  EXPECT_EQ(over->boyfriend->curCharacter, "bf-dead");
  EXPECT_EQ(over->boyfriend->animation->getName(), "firstDeath");
  EXPECT_EQ(playing("bkn_loss_sfx"), 1);
  EXPECT_FALSE(p->inst->getPlaying());
  EXPECT_FALSE(over->isFollowingAlready);
  // The camera turns onto the body from frame 12 of the first death on.
  for (int i = 0; i < 120 && !over->isFollowingAlready; ++i) frame();
  // The wait above is capped at 120 frames, so a timeline that never gets here fails at this line
  // and does not hang the test.
  ASSERT_TRUE(over->isFollowingAlready);
  EXPECT_GE(over->boyfriend->animation->curAnim()->curFrame(), 12);
  EXPECT_EQ(flixel::FlxG::camera()->target.get(), over->camFollow.get());
  for (int i = 0; i < 120 && !over->startedDeath; ++i) frame();
  ASSERT_TRUE(over->startedDeath);
  EXPECT_NE(musicFile().find("gameOver"), std::string::npos) << musicFile();
  // One more frame is needed because update switches to deathLoop on the update after the one that
  // sets startedDeath.
  frame();
  EXPECT_EQ(over->boyfriend->animation->getName(), "deathLoop");
  // With frames of 1/60 second and an update rate of 60, the formula gives 1/60 * 0.6 / 1 = 0.01.
  EXPECT_NEAR(flixel::FlxG::camera()->followLerp, 0.01, 1e-9);
}

TEST_F(GameOverTest, RetryConfirmsOnceThenBuildsAFreshSong) {
  Ref<PlayState> p = lost();
  auto* over = dynamic_cast<GameOverSubstate*>(p->getSubState());
  ASSERT_NE(over, nullptr);
  tap(SDLK_RETURN);
  tap(SDLK_RETURN);  // a second press changes nothing
  EXPECT_TRUE(over->isEnding);
  EXPECT_EQ(over->boyfriend->animation->getName(), "deathConfirm");
  // One sound after two presses shows that isEnding stopped the second.
  EXPECT_EQ(playing("gameOverEnd"), 1);
  EXPECT_EQ(flixel::FlxG::sound->music ? flixel::FlxG::sound->music->getPlaying() : false, false);
  auto* fresh = untilScreen<PlayState>(p.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->isDead);
  EXPECT_EQ(GameOverSubstate::instance, nullptr);
  // A retry keeps the count of deaths; leaving with back is what sets it to 0.
  EXPECT_EQ(PlayState::deathCounter, 1);
  until(500);
  // Shows that the new song's clock is really running, not just that its state exists.
  EXPECT_GT(position(), 400);
}

// Runs once with back alone and once with accept pressed first, since exit must win over a retry
// timer that is already started.
TEST_F(GameOverTest, BackLeavesForTheGamesOwnFreePlayEvenDuringTheRetryWait) {
  for (bool retryFirst : {false, true}) {
    Ref<PlayState> p = lost();
    ASSERT_NE(dynamic_cast<GameOverSubstate*>(p->getSubState()), nullptr);
    if (retryFirst) tap(SDLK_RETURN);
    tap(SDLK_ESCAPE);
    ASSERT_NE(untilScreen<states::MurkleFreeplayState>(), nullptr) << retryFirst;
    EXPECT_EQ(PlayState::deathCounter, 0);
    EXPECT_NE(musicFile().find("freakyMenu"), std::string::npos) << musicFile();
    // The retry's fade, had it begun, does not start the song again afterwards.
    frames(240);
    // At 60 frames a second the 240 frames above last 4 seconds, longer than the 0.7 second wait
    // and 2 second fade together.
    EXPECT_NE(dynamic_cast<states::MurkleFreeplayState*>(flixel::FlxG::state()), nullptr) << retryFirst;
    // Torn down by hand so that the second round starts from a new game.
    game->destroy();
    game.reset();
  }
}

// The second stage name differs just by its capital letter and must get the normal loop, which
// pins down the exact comparison in update.
TEST_F(GameOverTest, OnTheWarStageAVoiceLineTalksOverTheQuietLoop) {
  backend::Paths::setCurrentLevel("shared");  // as the loading step leaves it for a song
  for (const char* stage : {"tank", "Tank"}) {
    backend::Mods::currentModDirectory = "revel";
    PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
    // Written into the loaded chart before PlayState is built, so the whole song sees the changed
    // stage.
    PlayState::SONG.asObject()->setField("stage", Dynamic(stage));
    auto p = runtime::make<PlayState>();
    start(p);
    until(1000);
    p->health = 0;
    frames(2);
    auto* over = dynamic_cast<GameOverSubstate*>(p->getSubState());
    ASSERT_NE(over, nullptr) << stage;
    for (int i = 0; i < 120 && !over->startedDeath; ++i) frame();
    const bool war = std::string(stage) == "tank";
    EXPECT_EQ(over->playingDeathSound, war) << stage;
    EXPECT_EQ(playing("gormGameover/gormGameover-"), war ? 1 : 0) << stage;
    // The quiet level is read while the line is still playing, before its end callback raises the
    // music.
    EXPECT_NEAR(flixel::FlxG::sound->music->getVolume(), war ? 0.2 : 1, 1e-9) << stage;
    game->destroy();
    game.reset();
  }
  // The level is static state, so it is put back for the tests that follow.
  backend::Paths::currentLevel.reset();
}

TEST_F(GameOverTest, TheChartNamesTheScreensAssetsUnlessBlank) {
  struct Case {
    const char* value;
    // Blank text falls back to the default, while " pico-dead " keeps its outer blanks because
    // names are not trimmed.
    const char* expected;
  } cases[] = {{"   ", "bf-dead"}, {"", "bf-dead"}, {" pico-dead ", " pico-dead "}, {"pico-dead", "pico-dead"}};
  PlayState::SONG = backend::Song::loadFromJson("tiny", "tiny");
  for (const Case& c : cases) {
    PlayState::SONG.asObject()->setField("gameOverChar", Dynamic(c.value));
    // A null field, unlike a blank one, is skipped before it is turned into text; the default must
    // survive this too.
    PlayState::SONG.asObject()->setField("gameOverLoop", Dynamic());
    GameOverSubstate::resetVariables();
    EXPECT_EQ(GameOverSubstate::characterName, c.expected) << '"' << c.value << '"';
    EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver");
  }
}

TEST_F(GameOverTest, ADeadCharacterWithoutItsSheetStillReachesTheLoopAndRetries) {
  Ref<PlayState> p = revelSong(1000);
  // Set after the song has been built and before the loss, as the name is read when the screen is
  // constructed.
  GameOverSubstate::characterName = "nobody-dead";
  p->health = 0;
  frames(2);
  auto* over = dynamic_cast<GameOverSubstate*>(p->getSubState());
  ASSERT_NE(over, nullptr);
  // Already true without waiting for any animation, because the constructor starts the loop itself
  // in this case.
  EXPECT_TRUE(over->startedDeath);
  EXPECT_NE(musicFile().find("gameOver"), std::string::npos) << musicFile();
  EXPECT_TRUE(traced("no firstDeath animation"));
  tap(SDLK_RETURN);
  EXPECT_NE(untilScreen<PlayState>(p.get()), nullptr);
}

}  // namespace
