// The evil school: the pixel game-over defaults where the chart names none, the figures
// of its event (made once, shown on every firing, never in low quality), and the story
// intro, which only runs when the song has its dialogue.
#include "states/stages/SchoolEvil.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "flixel/animation/FlxAnimationController.h"
#include "runtime/Trace.h"
#include "substates/GameOverSubstate.h"
#include "tests/support/StageFixture.h"

namespace {

using runtime::Dynamic;
using states::PlayState;
using states::stages::SchoolEvil;

class SchoolEvilTest : public states::testing::StageFixture {
 protected:
  // The events argument is a run of JSON entries joined by commas, as ghoulsEvent makes them; left
  // empty, the chart has no events.
  runtime::Ref<PlayState> playSchool(const std::string& song, const std::string& events = "") {
    return playOn("schoolEvil", events, song);
  }
  // Opening the stream does not create folders, so the song's data folder must exist first or the
  // text is silently lost.
  void dialogueFile(const std::string& song, const std::string& text) {
    std::ofstream(gameFolder() / "mods/playtest/data" / song / (song + "Dialogue.txt")) << text;
  }
  static SchoolEvil* school() { return stage<SchoolEvil>(); }
  // A time of 300 gives [300.000000, [["Trigger BG Ghouls", "", ""]]], the time being in
  // milliseconds.
  static std::string ghoulsEvent(double time) {
    return "[" + std::to_string(time) + R"(, [["Trigger BG Ghouls", "", ""]]])";
  }
};

TEST_F(SchoolEvilTest, GameOverDefaultsFillOnlyWhatTheChartLeavesBlank) {
  // This first run is there to leave a chart on disk that the test can edit.
  playSchool("spooky");
  // The same chart again, naming its own game-over character and a blank death sound.
  const auto chart = gameFolder() / "mods/playtest/data/spooky/spooky.json";
  std::string text((std::istreambuf_iterator<char>(std::ifstream(chart).rdbuf())), {});
  // Replacing zero characters is an insertion. The inserted text ends in a comma, so the JSON
  // stays valid in front of "bpm".
  text.replace(text.find("\"bpm\""), 0, R"("gameOverChar": "bf", "gameOverSound": "   ", )");
  std::ofstream(chart) << text;
  game->destroy();
  game.reset();
  play("spooky");
  using substates::GameOverSubstate;
  EXPECT_EQ(GameOverSubstate::characterName, "bf");
  // The blank sound name counts as missing and gets the default, unlike the character name above.
  EXPECT_EQ(GameOverSubstate::deathSoundName, "bkn_loss_sfx-pixel");
  EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver-pixel");
  EXPECT_EQ(GameOverSubstate::endSoundName, "gameOverEnd-pixel");
  EXPECT_TRUE(PlayState::get_isPixelStage());
}

TEST_F(SchoolEvilTest, TheGhoulsAreMadeOnceAndShowOnEveryFiring) {
  // The firings are 1200 ms apart, which leaves the animation time to end and hide the figures
  // between them.
  auto p = playSchool("spooky", ghoulsEvent(300) + "," + ghoulsEvent(1500) + "," + ghoulsEvent(2700));
  SchoolEvil* s = school();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->bgGhouls, nullptr);
  // A lower index is drawn earlier, so this checks that the figures stand behind the girlfriend.
  EXPECT_LT(p->indexOf(s->bgGhouls.get()), p->indexOf(p->gfGroup.get()));
  EXPECT_FALSE(s->bgGhouls->visible);
  int shows = 0;
  bool wasVisible = false;
  for (int i = 0; i < 60 * 8; ++i) {
    frame();
    // Counts changes from hidden to visible, not visible frames; a firing during an unfinished run
    // would not add to it.
    if (s->bgGhouls->visible && !wasVisible) ++shows;
    wasVisible = s->bgGhouls->visible;
  }
  EXPECT_EQ(shows, 3);
  EXPECT_FALSE(s->bgGhouls->visible) << "hidden again when the glitch has played";
}

TEST_F(SchoolEvilTest, LowQualityAndScriptFiredEventsWithoutTheFiguresDoNothing) {
  setting("lowQuality", Dynamic(true));
  auto p = playSchool("spooky", ghoulsEvent(300));
  EXPECT_EQ(school()->bgGhouls, nullptr);
  // Plays past the event at 300 ms, so the event itself is also handled while the figures are
  // absent.
  until(500);
  game->destroy();
  game.reset();
  setting("lowQuality", Dynamic(false));
  p = playSchool("spooky");
  // Quality is normal this time, so only the null test in eventCalled stops the event.
  p->triggerEvent("Trigger BG Ghouls", "", "", 0);  // no such event in the chart
  EXPECT_EQ(school()->bgGhouls, nullptr);
}

TEST_F(SchoolEvilTest, WithoutItsDialogueTheStorySongKeepsThePlainCountdownAndItsHud) {
  // Both story conditions are met, which leaves the missing dialogue as the only reason for the
  // plain start.
  PlayState::isStoryMode = true;
  PlayState::seenCutscene = false;
  auto p = playSchool("spooky");
  EXPECT_EQ(school()->doof, nullptr);
  EXPECT_TRUE(p->startedCountdown);
  frames(200);
  EXPECT_TRUE(p->camHUD->visible);
}

// A dialogue a careless download left as a folder or a named pipe is told and left
// out: the story song starts as one without its dialogue.
TEST_F(SchoolEvilTest, AnUnreadableDialogueIsToldAndTheStorySongStartsWithoutIt) {
  const auto file = gameFolder() / "mods/playtest/data/spooky/spookyDialogue.txt";
  std::filesystem::create_directories(file.parent_path());
  std::vector<std::string> lines;
  // The sink refers to the local list, so it has to be taken out again before the test returns.
  runtime::setTraceSink([&lines](std::string_view line) { lines.emplace_back(line); });
  for (const char* damage : {"folder", "named pipe"}) {
    // Clears what the previous round left: mkfifo fails if the name already exists.
    std::filesystem::remove_all(file);
    // Opening a pipe for reading normally blocks until something writes to it, so the second case
    // would hang if the loader simply opened the file.
    if (std::string(damage) == "folder")
      std::filesystem::create_directories(file);
    else
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    lines.clear();
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = false;
    auto p = playSchool("spooky");
    EXPECT_EQ(school()->doof, nullptr) << damage;
    EXPECT_TRUE(p->startedCountdown) << damage;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("mods/playtest/data/spooky/spookyDialogue.txt") != std::string::npos;
    })) << damage;
  }
  runtime::setTraceSink({});
}

TEST_F(SchoolEvilTest, TheStoryIntroEndsInTheDialogueAndThenTheCountdown) {
  std::filesystem::create_directories(gameFolder() / "mods/playtest/data/spooky");
  // Two lines of text, matched by the two key presses and the final count of 2.
  dialogueFile("spooky", ":dad:You came back to the school...\n:bf:Beep bop!");
  PlayState::isStoryMode = true;
  PlayState::seenCutscene = false;
  auto p = playSchool("spooky");
  SchoolEvil* s = school();
  ASSERT_NE(s->doof, nullptr);
  EXPECT_FALSE(p->startedCountdown);
  // The intro has already begun inside playSchool: the box exists but is not on the stage, and the
  // HUD is hidden.
  EXPECT_TRUE(p->inCutscene);
  EXPECT_FALSE(p->camHUD->visible);
  EXPECT_FALSE(p->contains(s->doof.get()));
  // Allows up to 15 seconds. The wait and the fade-in take about 2.1 seconds each, and the box
  // then depends on the end of the sound.
  for (int i = 0; i < 60 * 15 && !p->contains(s->doof.get()); ++i) frame();
  ASSERT_TRUE(p->contains(s->doof.get())) << "the box comes after the scream";
  EXPECT_TRUE(p->camHUD->visible);
  for (int line = 0; line < 2; ++line) {
    frames(90);
    keyDown(SDLK_SPACE);
    frame();
    keyUp(SDLK_SPACE);
  }
  frames(120);
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_EQ(p->dialogueCount, 2);
}

}  // namespace
