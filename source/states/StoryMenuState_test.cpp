/*
 * Runs the story menu inside a test game, pressing keys and stepping time, then compares the
 * menu's fields, the play state's story values and the save with what should follow. Three of the
 * four tests write a small mod first, and it has to be on disk before the menu is started; the
 * last one plays a week that is already there. The selected week and the completed weeks are
 * static, so they outlive the menu object, which lets that last test read them after the play
 * state has come and gone.
 */
#include "states/StoryMenuState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>

#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/WeekData.h"
#include "tests/support/MenuGame.h"
#include "states/PlayState.h"

namespace {

using runtime::Dynamic;
using states::PlayState;
using states::StoryMenuState;

class StoryMenu : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    withoutGameWeeks();  // only the weeks these tests write
  }
  StoryMenuState* menu() { return screen<StoryMenuState>(); }

  // A mod of our own in place of the game's, with these week files in list order;
  // none of their songs has a chart.
  void ownWeeks(const std::vector<std::pair<std::string, std::string>>& weeks) {
    namespace fs = std::filesystem;
    // A symbolic link is removed itself and not followed, so a linked mods folder loses only the
    // link.
    fs::remove_all(folder_ / "mods");
    fs::create_directories(folder_ / "mods/tiny/weeks");
    // Stays open for the whole loop and is written out when the function returns, so the list is
    // complete before a test starts the menu.
    std::ofstream order(folder_ / "mods/tiny/weeks/weekList.txt");
    for (const auto& [name, json] : weeks) {
      std::ofstream(folder_ / "mods/tiny/weeks" / (name + ".json")) << json;
      order << name << "\n";
    }
    std::ofstream(folder_ / "mods/tiny/pack.json") << "{}";
  }
  // week("B", false, "wa") gives a week titled "Week B" that starts locked and waits for "wa"; the
  // two flags are written as bare JSON booleans, not as strings.
  static std::string week(const std::string& song, bool unlocked, const std::string& before = "", bool hidden = false) {
    return "{\"songs\": [[\"" + song + "\", \"dad\", [1, 2, 3]]], \"weekCharacters\": [\"dad\", \"bf\"]," +
           " \"storyName\": \"Week " + song + "\", \"startUnlocked\": " + (unlocked ? "true" : "false") +
           ", \"weekBefore\": \"" + before + "\", \"hiddenUntilUnlocked\": " + (hidden ? "true" : "false") +
           ", \"difficulties\": \"\"}";
  }
};

TEST_F(StoryMenu, WeeksWrapLockedWeeksRefuseAndHiddenOnesStayOut) {
  // Only A starts unlocked. B and D are shown with a lock, D because C before it isn't done, and C
  // has no row at all.
  ownWeeks({{"wa", week("A", true)},
            {"wb", week("B", false, "wa")},
            {"wc", week("C", false, "wa", true)},
            {"wd", week("D", false, "wc")}});
  start(runtime::make<StoryMenuState>());
  ASSERT_EQ(menu()->loadedWeeks->length(), 3);  // C is hidden until A is done
  EXPECT_EQ(menu()->grpLocks->length(), 2);
  EXPECT_EQ(menu()->txtWeekTitle->getText(), "WEEK A");
  EXPECT_TRUE(menu()->difficultySelectors->visible);

  tap(SDLK_UP);  // wraps to the last shown week, D
  // curWeek counts shown weeks only, so going up from 0 lands on 2, while D is number 3 among all
  // four.
  EXPECT_EQ(StoryMenuState::curWeek, 2);
  EXPECT_EQ(PlayState::storyWeek, 3);  // its place in the full week list
  EXPECT_FALSE(menu()->difficultySelectors->visible);
  // Being selected doesn't brighten the row of a locked week.
  EXPECT_DOUBLE_EQ(menu()->grpWeekText->member(2)->getAlpha(), 0.6);
  tap(SDLK_RETURN);
  EXPECT_FALSE(menu()->selectedWeek);
  EXPECT_EQ(playing("cancelMenu", 1), 1);
  tap(SDLK_DOWN);
  EXPECT_EQ(StoryMenuState::curWeek, 0);
  EXPECT_EQ(menu()->txtTracklist->getText(), "A\n");

  // The default difficulties: right from the last wraps to the first, and the name
  // chosen last is remembered.
  const int count = backend::Difficulty::list->length();
  ASSERT_EQ(count, 3);
  EXPECT_EQ(menu()->curDifficulty, 1);
  // Two steps right go from 1 to 2 and then round to 0; one step left from there returns to 2.
  tap(SDLK_RIGHT);
  tap(SDLK_RIGHT);
  EXPECT_EQ(menu()->curDifficulty, 0);
  tap(SDLK_LEFT);
  EXPECT_EQ(menu()->curDifficulty, 2);
  EXPECT_EQ(StoryMenuState::lastDifficultyName, backend::Difficulty::list->at(2).toString());
}

TEST_F(StoryMenu, AWeekWhoseChartIsMissingLeavesTheMenuUsable) {
  ownWeeks({{"wa", week("A", true)}, {"wb", week("B", true)}});
  start(runtime::make<StoryMenuState>());
  tap(SDLK_RETURN);
  EXPECT_TRUE(traced("ERROR! "));
  EXPECT_FALSE(menu()->selectedWeek);
  // Long enough for a delayed change of screen to show itself, had the refused week started one.
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.StoryMenuState");
  tap(SDLK_DOWN);
  EXPECT_EQ(StoryMenuState::curWeek, 1);
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(StoryMenu, NoWeekAtAllShowsAMessageAndBackStillLeaves) {
  ownWeeks({});
  start(runtime::make<StoryMenuState>());
  EXPECT_EQ(menu()->loadedWeeks->length(), 0);
  // With an empty list there is no week to index, so these three keys must do nothing and leave
  // the screen as it is.
  tap(SDLK_UP);
  tap(SDLK_RIGHT);
  tap(SDLK_RETURN);
  EXPECT_EQ(screenName(), "states.StoryMenuState");
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(StoryMenu, AWeekIsPlayedAsACampaignAndItsEndMarksItDone) {
  start(runtime::make<StoryMenuState>());
  ASSERT_GE(menu()->loadedWeeks->length(), 1);
  // Copied out now because the menu object is replaced once the week starts, and the name is
  // needed again for the checks at the end.
  const std::string name = menu()->loadedWeeks->items[StoryMenuState::curWeek]->fileName;
  const int difficulty = menu()->curDifficulty;
  step();
  EXPECT_EQ(menu()->scoreText->getText(), "WEEK SCORE:0");
  tap(SDLK_RETURN);
  EXPECT_TRUE(menu()->selectedWeek);
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyPlaylist->items, (std::vector<std::string>{"Gribble Jig", "Plushmire"}));
  EXPECT_EQ(PlayState::campaignScore, 0);
  // through the loading step
  for (int i = 0; i < 600 && screenName() != "states.PlayState"; ++i) step();
  ASSERT_EQ(screenName(), "states.PlayState");

  // The last song of the week ends: its score joins the campaign, the week counts as
  // done and the story menu comes back.
  auto* play = screen<PlayState>();
  // Cutting the playlist to one song makes the next endSong the end of the week, not a step to
  // another song.
  PlayState::storyPlaylist->items = {"Plushmire"};
  PlayState::campaignScore = 500;
  play->songScore = 700;
  play->cpuControlled = true;
  EXPECT_TRUE(play->endSong());
  seconds(1);
  EXPECT_EQ(screenName(), "states.StoryMenuState");
  EXPECT_TRUE(StoryMenuState::weekCompleted->get(Dynamic(name)).truthy());
  // The 500 already in the campaign plus the 700 of this song.
  EXPECT_EQ(backend::Highscore::getWeekScore(name, difficulty), 1200);
  // Looked up in the save as well as in the static map, since the title screen fills that map from
  // this field.
  auto* saved = flixel::FlxG::save->data.asObject()->getField("weekCompleted").as<runtime::haxe::ds::StringMap>();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->get(Dynamic(name)).truthy());
  // The shown score counts up to the saved one over several frames, so it needs time to reach
  // 1200.
  seconds(1);
  EXPECT_EQ(menu()->scoreText->getText(), "WEEK SCORE:1200");
}

}  // namespace
