#include "states/FreeplayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>

#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "states/MenuGame.h"
#include "states/StoryMenuState.h"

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
  struct Week {
    std::string name;
    std::vector<std::string> songs;
    std::string difficulties{};
    bool startUnlocked = true;
    std::string weekBefore{};
  };
  // A mod of our own in place of the linked game mods, with the given weeks in order;
  // none of the songs has a chart.
  void ownWeeks(const std::vector<Week>& weeks) {
    std::filesystem::remove_all(folder_ / "mods");
    std::filesystem::create_directories(folder_ / "mods/tiny/weeks");
    std::ofstream order(folder_ / "mods/tiny/weeks/weekList.txt");
    for (const Week& w : weeks) {
      std::string list;
      for (const auto& s : w.songs) list += std::string(list.empty() ? "" : ",") + "[\"" + s + "\", \"dad\", [1, 2, 3]]";
      std::ofstream(folder_ / "mods/tiny/weeks" / (w.name + ".json"))
          << "{\"songs\": [" << list << "], \"startUnlocked\": " << (w.startUnlocked ? "true" : "false")
          << ", \"weekBefore\": \"" << w.weekBefore << "\", \"difficulties\": \"" << w.difficulties << "\"}";
      order << w.name << "\n";
    }
    std::ofstream(folder_ / "mods/tiny/pack.json") << "{}";
  }
  void ownMod(const std::vector<std::string>& songs) { ownWeeks({Week{"tiny", songs}}); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& song : list()->songs->items) out.push_back(song->songName);
    return out;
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
  EXPECT_EQ(list()->missingText->getText(), "ERROR WHILE LOADING CHART:\nMissing file: lost-song/lost-song.json");
  EXPECT_TRUE(list()->missingTextBG->visible);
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

TEST_F(SongList, OvershootingEitherEndLandsOnTheOppositeEnd) {
  ownMod({"A", "B", "C", "D"});
  start(runtime::make<FreeplayState>());
  struct Case {
    int from, change, to;
  };
  for (const Case& c : {Case{1, -3, 3}, Case{2, 3, 0}, Case{0, -1, 3}, Case{3, 1, 0}, Case{1, 1, 2}, Case{0, -7, 3}}) {
    FreeplayState::curSelected = c.from;
    list()->changeSelection(c.change);
    EXPECT_EQ(FreeplayState::curSelected, c.to) << c.from << " " << c.change;
  }
  // SHIFT makes a press a step of three.
  FreeplayState::curSelected = 1;
  keyDown(SDLK_LSHIFT);
  tap(SDLK_UP);
  EXPECT_EQ(FreeplayState::curSelected, 3);
  tap(SDLK_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 0);
  keyUp(SDLK_LSHIFT);
  step();
  // Holding moves again once past half a second, then at every further tenth.
  keyDown(SDLK_DOWN);
  step(29);
  EXPECT_EQ(FreeplayState::curSelected, 1);
  step(2);
  EXPECT_EQ(FreeplayState::curSelected, 2);
  step(4);
  EXPECT_EQ(FreeplayState::curSelected, 2);
  step(2);
  EXPECT_EQ(FreeplayState::curSelected, 3);
  keyUp(SDLK_DOWN);
  step();
  tap(SDLK_HOME);
  EXPECT_EQ(FreeplayState::curSelected, 0);
  tap(SDLK_END);
  EXPECT_EQ(FreeplayState::curSelected, 3);
}

TEST_F(SongList, ASingleSongIgnoresMovingButChangesItsDifficulty) {
  ownMod({"Only"});
  start(runtime::make<FreeplayState>());
  for (int key : {SDLK_UP, SDLK_DOWN, SDLK_HOME, SDLK_END}) tap(key);
  push(lime::app::InputEvent::Type::MouseWheel, 0, 0, 0, 1);
  keyDown(SDLK_DOWN);
  step(60);
  keyUp(SDLK_DOWN);
  step();
  EXPECT_EQ(FreeplayState::curSelected, 0);
  tap(SDLK_RIGHT);
  EXPECT_EQ(list()->diffText->getText(), "< HARD >");
}

TEST_F(SongList, TheDifficultyTextShowsABareNameOnlyWhenThereIsOne) {
  struct Case {
    const char* difficulties;
    const char* shown;
  };
  for (const Case& c : {Case{"Extra", "EXTRA"}, Case{"", "< NORMAL >"}, Case{"Easy, Hard", "< EASY >"}}) {
    ownWeeks({Week{"w", {"Song"}, c.difficulties}});
    start(runtime::make<FreeplayState>());
    EXPECT_EQ(list()->diffText->getText(), c.shown) << c.difficulties;
    game->destroy();
    game.reset();
    FreeplayState::lastDifficultyName = "Normal";
  }
}

TEST_F(SongList, TheAccuracyAlwaysShowsTwoDecimalsAndANearScoreJumps) {
  ownMod({"Song"});
  start(runtime::make<FreeplayState>());
  struct Case {
    double rating;
    const char* shown;
  };
  for (const Case& c : {Case{0, "(0.00%)"}, Case{0.955, "(95.50%)"}, Case{1, "(100.00%)"}, Case{0.12345, "(12.34%)"}}) {
    list()->intendedRating = list()->lerpRating = c.rating;
    step();
    EXPECT_TRUE(list()->scoreText->getText().ends_with(c.shown)) << list()->scoreText->getText();
  }
  list()->lerpScore = 0;
  list()->intendedScore = 1000;
  step();
  EXPECT_EQ(list()->lerpScore, 400);  // 24 / 60 of the way
  list()->lerpScore = 990;
  step();
  EXPECT_EQ(list()->lerpScore, 1000);
  EXPECT_TRUE(list()->scoreText->getText().starts_with("PERSONAL BEST: 1000 ("));
}

TEST_F(SongList, TheChosenDifficultyFollowsThePlayerWhereTheNextSongOffersIt) {
  ownWeeks({Week{"wa", {"A"}, "Easy,Normal,Hard"}, Week{"wb", {"B"}, "Normal, Extra"}, Week{"wc", {"C"}, "Easy,Normal,Hard"}});
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
  tap(SDLK_RIGHT);
  EXPECT_EQ(list()->diffText->getText(), "< HARD >");
  tap(SDLK_DOWN);  // B lacks Hard: its week's default name
  EXPECT_EQ(list()->diffText->getText(), "< NORMAL >");
  tap(SDLK_RIGHT);
  EXPECT_EQ(list()->diffText->getText(), "< EXTRA >");
  tap(SDLK_UP);  // A's own memory, since B did not offer Hard
  EXPECT_EQ(list()->diffText->getText(), "< HARD >");
  tap(SDLK_UP);  // on to C, which offers Hard
  EXPECT_EQ(list()->diffText->getText(), "< HARD >");
  tap(SDLK_LEFT);
  tap(SDLK_LEFT);
  tap(SDLK_DOWN);  // back to A: the name shown last wins, since C offered Hard
  EXPECT_EQ(list()->diffText->getText(), "< EASY >");
  EXPECT_EQ(states::PlayState::storyWeek, 0);
}

TEST_F(SongList, ALockedWeekKeepsItsSongsOutUntilTheWeekBeforeIsCompleted) {
  ownWeeks({Week{"open", {"Open"}}, Week{"free", {"Free"}, "", false, ""}, Week{"later", {"Later"}, "", false, "open"}});
  struct Case {
    runtime::Dynamic completed;
    std::vector<std::string> listed;
  };
  for (const Case& c : {Case{runtime::Dynamic(), {"Open", "Free"}}, Case{runtime::Dynamic(false), {"Open", "Free"}},
                        Case{runtime::Dynamic(true), {"Open", "Free", "Later"}}}) {
    states::StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();
    if (!c.completed.isNull()) states::StoryMenuState::weekCompleted->set(runtime::Dynamic("open"), c.completed);
    start(runtime::make<FreeplayState>());
    EXPECT_EQ(names(), c.listed) << c.completed.toString();
    EXPECT_EQ(list()->songs->items.back()->week, static_cast<int>(c.listed.size()) - 1);
    game->destroy();
    game.reset();
  }
  states::StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();
}

TEST_F(SongList, OpeningPlaysTheScrollSoundOnceAndClosingAMenuOverItNone) {
  start(runtime::make<FreeplayState>());
  EXPECT_EQ(playing("scrollMenu", 0.4), 1);
  list()->closeSubState();
  step();
  EXPECT_EQ(playing("scrollMenu", 0.4), 1);
  EXPECT_TRUE(list()->persistentUpdate);
}

TEST_F(SongList, SpacePreviewsTheSongOnceAndTheVoicesOutliveTheList) {
  start(runtime::make<FreeplayState>());
  seconds(1);
  tap(SDLK_SPACE);  // also bound to accept: here it only previews
  EXPECT_EQ(screenName(), "states.FreeplayState");
  ASSERT_TRUE(FreeplayState::vocals);
  auto first = FreeplayState::vocals;
  EXPECT_TRUE(first->getPlaying());
  EXPECT_TRUE(first->persist);
  EXPECT_EQ(list()->instPlaying, 0);
  ASSERT_TRUE(flixel::FlxG::sound->music);
  EXPECT_NE(flixel::FlxG::sound->music->getSound()->path().find("gribble-jig/Inst"), std::string::npos);
  tap(SDLK_SPACE);
  EXPECT_EQ(FreeplayState::vocals, first);
  tap(SDLK_DOWN);
  tap(SDLK_SPACE);
  ASSERT_TRUE(FreeplayState::vocals);
  EXPECT_NE(FreeplayState::vocals, first);
  EXPECT_NE(flixel::FlxG::sound->music->getSound()->path().find("plushmire/Inst"), std::string::npos);
  tap(SDLK_ESCAPE);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.MainMenuState");
  EXPECT_TRUE(FreeplayState::vocals && FreeplayState::vocals->getPlaying());
  EXPECT_TRUE(flixel::FlxG::sound->music->getPlaying());
}

}  // namespace
