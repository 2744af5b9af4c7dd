#include "states/FreeplayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>

#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "states/MenuGame.h"

namespace {

using states::FreeplayState;

class SongList : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    FreeplayState::curSelected = 0;
    FreeplayState::lastDifficultyName = "Normal";
  }
  void TearDown() override {
    FreeplayState::destroyFreeplayVocals();
    MenuGame::TearDown();
  }
  FreeplayState* list() { return screen<FreeplayState>(); }
  // A mod of our own in place of the linked game mods: one week of the given songs,
  // none of which has a chart.
  void ownMod(const std::vector<std::string>& songs) {
    std::filesystem::remove(folder_ / "mods");
    std::filesystem::create_directories(folder_ / "mods/tiny/weeks");
    std::string list;
    for (const auto& s : songs) list += std::string(list.empty() ? "" : ",") + "[\"" + s + "\", \"dad\", [1, 2, 3]]";
    std::ofstream(folder_ / "mods/tiny/weeks/tiny.json")
        << "{\"songs\": [" << list << "], \"startUnlocked\": true, \"weekBefore\": \"\", \"difficulties\": \"\"}";
    std::ofstream(folder_ / "mods/tiny/weeks/weekList.txt") << "tiny\n";
    std::ofstream(folder_ / "mods/tiny/pack.json") << "{}";
  }
};

TEST_F(SongList, ListsTheUnlockedSongsWithTheirScores) {
  backend::Highscore::saveScore("Plushmire", 4321, 1, 0.955);
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(list()->songs->length(), 2);
  EXPECT_EQ(list()->songs->items[0]->songName, "Gribble Jig");
  EXPECT_EQ(list()->songs->items[0]->folder, "revel");
  EXPECT_EQ(list()->diffText->getText(), "< NORMAL >");
  seconds(1);
  tap(SDLK_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 1);
  seconds(0.5);
  EXPECT_EQ(list()->scoreText->getText(), "PERSONAL BEST: 4321 (95.50%)");
  tap(SDLK_DOWN);  // past the end: the first again
  EXPECT_EQ(FreeplayState::curSelected, 0);
  tap(SDLK_LEFT);
  EXPECT_EQ(list()->diffText->getText(), "< EASY >");
}

TEST_F(SongList, AcceptLoadsTheChosenChartIntoTheSong) {
  start(runtime::make<FreeplayState>());
  seconds(1);
  tap(SDLK_RIGHT);  // hard
  tap(SDLK_RETURN);
  ASSERT_TRUE(states::PlayState::SONG.asObject());
  EXPECT_EQ(states::PlayState::storyDifficulty, 2);
  // The switch into the song is under way; the song itself is played in the test of a
  // whole song, which leaves it at its end.
}

TEST_F(SongList, AMissingChartIsReportedAndTheListStays) {
  ownMod({"Lost Song"});
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(list()->songs->length(), 1);
  seconds(1);
  tap(SDLK_RETURN);
  EXPECT_EQ(screenName(), "states.FreeplayState");
  EXPECT_TRUE(list()->missingText->visible);
  EXPECT_TRUE(list()->missingText->getText().starts_with("ERROR WHILE LOADING CHART:\n")) << list()->missingText->getText();
  tap(SDLK_LEFT);  // a new difficulty hides the message
  EXPECT_FALSE(list()->missingText->visible);
  tap(SDLK_SPACE);  // a preview without a chart plays nothing and breaks nothing
  EXPECT_FALSE(FreeplayState::vocals);
}

TEST_F(SongList, AnEmptyListIsAnEmptyScreenThatBackLeaves) {
  std::filesystem::remove(folder_ / "mods");  // no weeks anywhere
  FreeplayState::curSelected = 3;
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(list()->songs->length(), 0);
  seconds(1);
  for (int key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_RETURN, SDLK_r, SDLK_HOME}) tap(key);
  EXPECT_EQ(screenName(), "states.FreeplayState");
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

}  // namespace
