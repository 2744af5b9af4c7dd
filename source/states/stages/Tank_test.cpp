// The war stage on the headless play state: its props (fewer in low quality), the front
// row dancing on the beat and the countdown, the default third character, the runners
// of the speaker's chart, and the story intros with their timings.
#include "states/stages/Tank.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "backend/Records.h"
#include "tests/support/StageFixture.h"

namespace {

using runtime::Dynamic;
using states::PlayState;
using states::stages::Tank;

// Each test starts a whole play state on the stage and then steps it frame by frame, so timings
// are checked in played time and not in real time.
class TankTest : public states::testing::StageFixture {
 protected:
  // A song on the war stage naming `gf` as its third character ("" for none).
  runtime::Ref<PlayState> playWar(const std::string& song, const std::string& gf = "") {
    return playOn("tank", "", song, 30, gf);
  }
  // Writes the chart the runners are made from. Notes start at 3000 and lie 50 apart, with lanes
  // cycling from 0 to 3, so two notes give [3000, 0, 0] and [3050, 1, 0]. The song's folder must
  // exist already, because the file stream doesn't create it.
  void speakerChart(const std::string& song, int notes) {
    std::string list;
    for (int i = 0; i < notes; ++i)
      list += (i ? "," : "") + ("[" + std::to_string(3000 + i * 50) + ", " + std::to_string(i % 4) + ", 0]");
    std::ofstream(gameFolder() / "mods/playtest/data" / song / "tazzospeaker.json")
        << R"({"song": {"song": ")" << song << R"(", "bpm": 120, "notes": [{"sectionNotes": [)" << list << "]}]}}";
  }
  static Tank* tank() { return stage<Tank>(); }
  // Plays on for this many seconds of frames.
  void seconds(double s) { frames(int(s * 60)); }
};

TEST_F(TankTest, TheBattlefieldIsBuiltAndLowQualityLeavesTheDecorOut) {
  playWar("war-test");
  Tank* t = tank();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->tankWatchtower, nullptr);
  EXPECT_EQ(t->foregroundSprites->length(), 6);
  EXPECT_NE(t->tankGround, nullptr) << "the rolling tank";
  PlayState* p = PlayState::instance;
  // A lower index is drawn earlier, so this checks that the runners pass behind the third
  // character.
  EXPECT_LT(p->indexOf(t->brumboRun.get()), p->indexOf(p->gfGroup.get()));
  EXPECT_GT(p->indexOf(t->foregroundSprites.get()), p->indexOf(p->boyfriendGroup.get())) << "the front row is in front";

  // The quality setting is read while the stage is built, so the first game is taken down and a
  // new one started after the change.
  game->destroy();
  game.reset();
  setting("lowQuality", Dynamic(true));
  playWar("war-test");
  t = tank();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tankWatchtower, nullptr);
  // Only the three front props marked as permanent remain of the six.
  EXPECT_EQ(t->foregroundSprites->length(), 3);
  t->everyoneDance();  // without the watchtower
}

// Both animations are forced to their end, and only a dance on the next beat can make them
// unfinished again.
TEST_F(TankTest, TheFrontRowDancesOnTheBeat) {
  playWar("war-test");
  Tank* t = tank();
  ASSERT_NE(t, nullptr);
  auto* front = t->foregroundSprites->member(0);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(front->animation->curAnim(), nullptr);
  until(200);
  front->animation->finish();
  t->tankWatchtower->animation->finish();
  const int beat = PlayState::instance->curBeat;
  // Waits for the beat to change, but for no more than 120 frames, so a stalled song fails the
  // test instead of hanging it.
  for (int i = 0; i < 120 && PlayState::instance->curBeat == beat; ++i) frame();
  EXPECT_FALSE(front->animation->getFinished()) << "replayed on the new beat";
  EXPECT_FALSE(t->tankWatchtower->animation->getFinished());
}

TEST_F(TankTest, TheDefaultThirdCharacterFollowsTheSong) {
  struct Case {
    const char* song;
    const char* chartGf;
    const char* expected;
  };
  // The last case shows that a name in the chart wins over the stage's default for the same song.
  const Case cases[] = {{"strain", "", "tazzo-speaker"}, {"volley", "", "gf-brumbos"}, {"strain", "gf", "gf"}};
  for (const Case& k : cases) {
    playWar(k.song, k.chartGf);
    EXPECT_EQ(backend::Records::text(PlayState::SONG, "gfVersion"), k.expected) << k.song << " " << k.chartGf;
    game->destroy();
    game.reset();
  }
}

// Covers the three conditions for runners in turn: with the speaker, without it, and with it in
// low quality.
TEST_F(TankTest, RunnersComeFromTheSpeakersChartOnlyWithTheSpeaker) {
  std::filesystem::create_directories(gameFolder() / "mods/playtest/data/war-test");
  speakerChart("war-test", 200);
  playWar("war-test", "tazzo-speaker");
  Tank* t = tank();
  ASSERT_NE(t, nullptr);
  // The notes are picked at random, so the bounds are wide: 200 notes give about 32 runners plus
  // the fixed first one.
  const int runners = t->brumboRun->length();
  EXPECT_GT(runners, 1) << "about one note in six gets a runner";
  EXPECT_LT(runners, 120);
  // The first member is the runner made without a note, which is why its values are exact.
  auto* first = t->brumboRun->member(0);
  EXPECT_EQ(first->strumTime, 10);
  EXPECT_TRUE(first->goingRight);
  game->destroy();
  game.reset();

  // The speaker's chart is still on disk from the first part, so the missing character alone
  // accounts for the zero.
  playWar("war-test", "gf");
  EXPECT_EQ(tank()->brumboRun->length(), 0) << "no speaker, no runners";
  game->destroy();
  game.reset();
  setting("lowQuality", Dynamic(true));
  playWar("war-test", "tazzo-speaker");
  EXPECT_EQ(tank()->brumboRun->length(), 0);
}

// Steps through the 12-second scene and looks just after each moment of interest.
TEST_F(TankTest, TheGrumbleIntroRunsItsTimelineAndStartsTheCountdown) {
  // Both flags are static and read while the stage is created, so they must be set before the song
  // is started.
  PlayState::isStoryMode = true;
  PlayState::seenCutscene = false;
  auto p = playWar("grumble", "gf");
  Tank* t = tank();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->cutsceneHandler, nullptr);
  EXPECT_FALSE(p->startedCountdown);
  EXPECT_FALSE(p->camHUD->visible);
  EXPECT_LT(p->dadGroup->getAlpha(), 0.01);
  ASSERT_NE(t->brumbo, nullptr);
  EXPECT_EQ(t->brumbo->animation->getName(), "wellWell");
  // The player's keys during the scene neither pause it nor cut it short.
  seconds(1);
  // The keys are pressed one second in, and each takes one frame. No substate may open, and the
  // later checks would fail if the scene had been skipped.
  for (int key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE}) {
    keyDown(key);
    frame();
    keyUp(key);
  }
  EXPECT_EQ(flixel::FlxG::state()->getSubState(), nullptr);
  // Brings the scene to about 4.65 seconds, just past the player's beep at 4.5. The next step
  // reaches 6.15, past the second line at 6, and the last one 12.15, past the end.
  seconds(3.6);
  EXPECT_EQ(p->boyfriend->animation->getName(), "singUP");
  seconds(1.5);
  EXPECT_EQ(t->brumbo->animation->getName(), "killYou");
  seconds(6);
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_TRUE(p->camHUD->visible);
  EXPECT_EQ(p->dadGroup->getAlpha(), 1);
  // The stage still holds its reference after the scene, so the destroyed sprite can be examined
  // here.
  EXPECT_TRUE(t->brumbo->isDestroyed());
  EXPECT_FALSE(p->contains(t->cutsceneHandler.get()));
}

// The two ways around an intro: a song that has one but is played outside story mode, and a story
// song that has none.
TEST_F(TankTest, FreePlayAndOtherSongsStartWithThePlainCountdown) {
  PlayState::isStoryMode = false;
  auto p = playWar("grumble", "gf");
  EXPECT_EQ(tank()->cutsceneHandler, nullptr);
  EXPECT_TRUE(p->startedCountdown);
  game->destroy();
  game.reset();
  PlayState::isStoryMode = true;
  PlayState::seenCutscene = false;
  p = playWar("war-test", "gf");
  EXPECT_EQ(tank()->cutsceneHandler, nullptr);
  EXPECT_TRUE(p->startedCountdown);
}

TEST_F(TankTest, TheStrainIntroWithoutAThirdCharacterBringsEveryoneBack) {
  const auto stages = gameFolder() / "mods/playtest/stages";
  std::filesystem::create_directories(stages);
  std::ofstream(stages / "tank.json") << R"({"directory": "", "defaultZoom": 0.9, "boyfriend": [810, 140],
      "girlfriend": [380, 100], "opponent": [20, 140], "hide_girlfriend": true})";
  PlayState::isStoryMode = true;
  PlayState::seenCutscene = false;
  auto p = playWar("strain", "gf");
  ASSERT_EQ(p->gf, nullptr);
  Tank* t = tank();
  ASSERT_NE(t->cutsceneHandler, nullptr);
  EXPECT_EQ(t->gfCutscene, nullptr) << "nothing placed relative to a missing character";
  EXPECT_LT(p->boyfriendGroup->getAlpha(), 0.01);
  // Passes the 15.2 timer, where the chain returns early for lack of a dancer. The next step
  // reaches 36 seconds, past the end at 35.5, so the player's return can only come from the shared
  // finish.
  seconds(15.5);
  seconds(20.5);
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_EQ(p->boyfriendGroup->getAlpha(), 1);
  EXPECT_EQ(p->gfGroup->getAlpha(), 1);
  EXPECT_TRUE(p->camHUD->visible);
}

// Follows the same scene with a third character, through the held turn, its start at 15.2 and the
// camera's return at 17.5.
TEST_F(TankTest, TheStrainIntroTurnsTheDancerAndMovesTheFrontRowDown) {
  PlayState::isStoryMode = true;
  PlayState::seenCutscene = false;
  auto p = playWar("strain", "gf");
  Tank* t = tank();
  ASSERT_NE(t->gfCutscene, nullptr);
  // The first front prop is placed at 650 and the intro adds 100.
  EXPECT_EQ(t->foregroundSprites->member(0)->y, 750) << "moved down by 100 for the rest of the song";
  EXPECT_EQ(t->gfCutscene->animation->getName(), "dieBitch");
  ASSERT_NE(t->tazzoCutscene, nullptr);
  EXPECT_GT(t->tazzoCutscene->numFrames(), 0) << "the catcher comes from its texture atlas";
  EXPECT_TRUE(t->gfCutscene->animation->getPaused());
  seconds(15.4);
  EXPECT_EQ(t->gfCutscene->getAlpha(), 1);
  EXPECT_FALSE(t->gfDance->visible);
  seconds(2.3);
  // An exact match is possible because the zoom tween has ended by 17.45 and this is read at about
  // 17.7.
  EXPECT_DOUBLE_EQ(flixel::FlxG::camera()->getZoom(), 0.8) << "zoomed back at 17.5 s";
  EXPECT_EQ(p->cameraSpeed, 1);
  // Reaches 35.7 seconds, just past the scene's end at 35.5.
  seconds(18);
  EXPECT_TRUE(p->startedCountdown);
}

}  // namespace
