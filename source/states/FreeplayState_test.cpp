/*
 * Runs the free-play list as a live screen of a test game, feeds it key presses, wheel events and
 * stepped frames, and reads the results from its public fields. The fixture first puts the list's
 * remembered place and difficulty name back to known values, because both are static and outlive a
 * screen. Most cases then write a small mod of their own, start a new list over it and compare
 * rows, texts, colours or sounds. Weeks and static values must be in place before the screen
 * starts, since the list is built from them at that moment. Times are counted in frames of a
 * sixtieth of a second.
 */
#include "states/FreeplayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>

#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "tests/support/MenuGame.h"
#include "states/StoryMenuState.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using states::FreeplayState;

// The folder, the game and the input helpers come from the base fixture; this class adds only what
// the list needs. Each test calls start itself, so it can prepare weeks, scores or a remembered
// row beforehand.
class SongList : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    withoutGameWeeks();  // only the weeks these tests write
    // Static values carry over from one screen to the next, so without this reset a test would
    // open on the row and difficulty the previous one left.
    FreeplayState::curSelected = 0;
    FreeplayState::lastDifficultyName = "Normal";
  }
  void TearDown() override {
    // A preview's voices live in a static field and go on playing after their list is gone, so
    // they are freed here, before the base takes the game down.
    FreeplayState::destroyFreeplayVocals();
    MenuGame::TearDown();
  }
  FreeplayState* list() { return screen<FreeplayState>(); }
  // Filled by position, so the order of the members matters. Those after the songs have defaults
  // and may be left out, as ownMod does; an empty difficulties text leaves the week with the usual
  // easy, normal and hard.
  struct Week {
    std::string name;
    std::vector<std::string> songs;
    std::string difficulties{};
    bool startUnlocked = true;
    std::string weekBefore{};
    std::string colour = "[1, 2, 3]";  // of every song of the week; empty for none
  };
  // A mod of our own in place of the linked game mods, with the given weeks in order;
  // none of the songs has a chart.
  void ownWeeks(const std::vector<Week>& weeks) {
    // Where mods is a symbolic link, remove_all takes away the link and not what it points to. On
    // a later call in the same test it deletes the folder written before, so no old week is left
    // over.
    std::filesystem::remove_all(folder_ / "mods");
    std::filesystem::create_directories(folder_ / "mods/tiny/weeks");
    std::ofstream order(folder_ / "mods/tiny/weeks/weekList.txt");
    for (const Week& w : weeks) {
      std::string list;
      // Songs A and B with the default colour give ["A", "dad", [1, 2, 3]],["B", "dad", [1, 2,
      // 3]]. An empty colour drops the third element altogether. Nothing is escaped, so a name
      // must hold no quote or backslash.
      for (const auto& s : w.songs)
        list += std::string(list.empty() ? "" : ",") + "[\"" + s + "\", \"dad\"" +
                (w.colour.empty() ? "" : ", " + w.colour) + "]";
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      std::ofstream(folder_ / "mods/tiny/weeks" / (w.name + ".json"))
          << "{\"songs\": [" << list << "], \"startUnlocked\": " << (w.startUnlocked ? "true" : "false")
          << ", \"weekBefore\": \"" << w.weekBefore << "\", \"difficulties\": \"" << w.difficulties << "\"}";
      order << w.name << "\n";
    }
    std::ofstream(folder_ / "mods/tiny/pack.json") << "{}";
  }
  // One unlocked week with the default difficulties, which is enough for tests that only care
  // about rows and movement.
  void ownMod(const std::vector<std::string>& songs) { ownWeeks({Week{"tiny", songs}}); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& song : list()->songs->items) out.push_back(song->songName);
    return out;
  }
};

TEST_F(SongList, MadeByNameNothingIsBuiltBeforeItsCreate) {
  // Goes through the script constructor and reads the fields by name, so the registered names are
  // checked along with the starting values.
  Dynamic made = runtime::testing::construct("states.FreeplayState", {Dynamic(), Dynamic()});
  ASSERT_TRUE(made.as<FreeplayState>());
  auto field = [&](const char* name) { return made.asObject()->getField(name); };
  struct Case {
    const char* name;
    int value;
  };
  // The two indices start at -1 because 0 is a real difficulty and a real row: a preview of the
  // first song sets instPlaying to 0.
  for (const Case& c : {Case{"curDifficulty", -1}, Case{"instPlaying", -1}, Case{"_drawDistance", 4},
                        Case{"lerpScore", 0}, Case{"intendedColor", 0}})
    EXPECT_EQ(field(c.name).toInt(), c.value) << c.name;
  for (const char* name : {"bg", "grpSongs", "scoreText", "diffText", "missingText", "selector", "colorTween"})
    EXPECT_TRUE(field(name).isNull()) << name;
  EXPECT_FALSE(field("curPlaying").truthy());
  EXPECT_EQ(field("songs").toString(), "[]");
}

TEST_F(SongList, ListsTheUnlockedSongsWithTheirScores) {
  // Saved under difficulty 1, which is Normal in the default list, so the score shows without
  // changing the difficulty.
  backend::Highscore::saveScore("Plushmire", 4321, 1, 0.955);
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(list()->songs->length(), 2);
  EXPECT_EQ(list()->songs->items[0]->songName, "Gribble Jig");
  EXPECT_EQ(list()->songs->items[0]->folder, "revel");
  EXPECT_EQ(list()->diffText->getText(), "< NORMAL >");
  seconds(1);
  tap(SDLK_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 1);
  // The number on show closes 24 / 60 of its gap each frame, so a check straight after the key
  // press would catch it on its way to 4321.
  seconds(0.5);
  EXPECT_EQ(list()->scoreText->getText(), "PERSONAL BEST: 4321 (95.50%)");
  tap(SDLK_DOWN);  // past the end: the first again
  EXPECT_EQ(FreeplayState::curSelected, 0);
  tap(SDLK_LEFT);
  EXPECT_EQ(list()->diffText->getText(), "< EASY >");
}

// The list opens on Normal, index 1, so one press to the right gives index 2, the value
// storyDifficulty must carry into the song.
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
  // ownMod writes the week but no chart, so the song is listed and fails only when it is chosen.
  // The expected message shows the name in its path form, lower case with a hyphen, and no suffix
  // for Normal.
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
  // A row remembered from a longer list, which must not be used as an index into an empty one.
  FreeplayState::curSelected = 3;
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(list()->songs->length(), 0);
  seconds(1);
  // Moving, changing difficulty, previewing, accepting and resetting would all want a selected
  // song; with none, the screen has to stay up and unchanged.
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
  // Passing an end does not wrap by remainder. From row 1 a change of -3 gives -2, which lands on
  // 3, where a remainder of four rows would give 2; from row 2 a change of 3 gives 5, which lands
  // on 0 and not on 1.
  for (const Case& c : {Case{1, -3, 3}, Case{2, 3, 0}, Case{0, -1, 3}, Case{3, 1, 0}, Case{1, 1, 2}, Case{0, -7, 3}}) {
    FreeplayState::curSelected = c.from;
    list()->changeSelection(c.change);
    EXPECT_EQ(FreeplayState::curSelected, c.to) << c.from << " " << c.change;
  }
  // SHIFT makes a press a step of three.
  FreeplayState::curSelected = 1;
  // Up from row 1 aims at 1 - 3 = -2 and lands on the last row; down from there aims at 6 and
  // lands on the first.
  keyDown(SDLK_LSHIFT);
  tap(SDLK_UP);
  EXPECT_EQ(FreeplayState::curSelected, 3);
  tap(SDLK_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 0);
  keyUp(SDLK_LSHIFT);
  // One frame with the key up, so that the next press counts as new and the hold time starts
  // afresh.
  step();
  // Holding moves again once past half a second, then at every further tenth.
  keyDown(SDLK_DOWN);
  // The press itself moves to row 1. After 29 frames, 0.483 s, nothing more has happened; at 31
  // frames, 0.517 s, comes the first repeat. At 35 frames, 0.583 s, the next tenth is not reached,
  // and at 37, 0.617 s, it is. The counts stay clear of the exact limits, where rounding could
  // decide.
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
  // A full second, well past the half second after which holding would start to repeat.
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
  // With one name there is nothing to choose, so the arrows go. An empty text falls back to the
  // default list, where Normal is found; a list without Normal opens on its first name. The space
  // after the comma is not part of the name.
  for (const Case& c : {Case{"Extra", "EXTRA"}, Case{"", "< NORMAL >"}, Case{"Easy, Hard", "< EASY >"}}) {
    ownWeeks({Week{"w", {"Song"}, c.difficulties}});
    start(runtime::make<FreeplayState>());
    EXPECT_EQ(list()->diffText->getText(), c.shown) << c.difficulties;
    // The whole game is taken down so that the next case builds its list from the newly written
    // week.
    game->destroy();
    game.reset();
    // Showing a difficulty changes the remembered name, which would otherwise decide what the next
    // case opens on.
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
  // Zero and whole percentages are padded to two decimals, and 12.345 is expected as 12.34, not
  // rounded up.
  for (const Case& c : {Case{0, "(0.00%)"}, Case{0.955, "(95.50%)"}, Case{1, "(100.00%)"}, Case{0.12345, "(12.34%)"}}) {
    // Both values are set together so that the shown accuracy does not glide during the step.
    list()->intendedRating = list()->lerpRating = c.rating;
    step();
    EXPECT_TRUE(list()->scoreText->getText().ends_with(c.shown)) << list()->scoreText->getText();
  }
  list()->lerpScore = 0;
  list()->intendedScore = 1000;
  step();
  EXPECT_EQ(list()->lerpScore, 400);  // 24 / 60 of the way
  // Now the gap is 10. The usual share of it would give 994, but a gap this small is closed in one
  // go.
  list()->lerpScore = 990;
  step();
  EXPECT_EQ(list()->lerpScore, 1000);
  EXPECT_TRUE(list()->scoreText->getText().starts_with("PERSONAL BEST: 1000 ("));
}

TEST_F(SongList, TheChosenDifficultyFollowsThePlayerWhereTheNextSongOffersIt) {
  // B shares only Normal with its neighbours, which tells the name carried from song to song apart
  // from the one each song remembers for itself.
  ownWeeks({Week{"wa", {"A"}, "Easy,Normal,Hard"}, Week{"wb", {"B"}, "Normal, Extra"},
            Week{"wc", {"C"}, "Easy,Normal,Hard"}});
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
  // From Hard over Normal to Easy; A has Hard in its own memory, so the next check shows which of
  // the two wins.
  tap(SDLK_LEFT);
  tap(SDLK_LEFT);
  tap(SDLK_DOWN);  // back to A: the name shown last wins, since C offered Hard
  EXPECT_EQ(list()->diffText->getText(), "< EASY >");
  // The story week follows the selected song, and A belongs to the first week.
  EXPECT_EQ(states::PlayState::storyWeek, 0);
}

TEST_F(SongList, ALockedWeekKeepsItsSongsOutUntilTheWeekBeforeIsCompleted) {
  // A week that does not start unlocked but names no week before it counts as open, so only the
  // third is really locked.
  ownWeeks(
      {Week{"open", {"Open"}}, Week{"free", {"Free"}, "", false, ""}, Week{"later", {"Later"}, "", false, "open"}});
  struct Case {
    runtime::Dynamic completed;
    std::vector<std::string> listed;
  };
  // No entry for the week before and an entry of false must both keep the third week locked; only
  // true opens it.
  for (const Case& c : {Case{runtime::Dynamic(), {"Open", "Free"}}, Case{runtime::Dynamic(false), {"Open", "Free"}},
                        Case{runtime::Dynamic(true), {"Open", "Free", "Later"}}}) {
    states::StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();
    if (!c.completed.isNull()) states::StoryMenuState::weekCompleted->set(runtime::Dynamic("open"), c.completed);
    start(runtime::make<FreeplayState>());
    EXPECT_EQ(names(), c.listed) << c.completed.toString();
    // Each week has one song, so the last song's week index is one less than the number listed: 1
    // while the third week is locked, 2 once it opens.
    EXPECT_EQ(list()->songs->items.back()->week, static_cast<int>(c.listed.size()) - 1);
    game->destroy();
    game.reset();
  }
  // The map of completed weeks is static, so an empty one is put back for the tests that follow.
  states::StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();
}

TEST_F(SongList, OpeningPlaysTheScrollSoundOnceAndClosingAMenuOverItNone) {
  start(runtime::make<FreeplayState>());
  // The 0.4 picks out the sound of opening; the one made by the wheel is looked up with 0.2.
  EXPECT_EQ(playing("scrollMenu", 0.4), 1);
  // Called directly, as when a menu over the list closes. The count staying at 1 shows that
  // refreshing the list there is silent.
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
  // Kept to compare by identity: a second press on the same song must leave these very voices in
  // place, while a press on another song must replace them.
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
  // Leaving the list stops neither the voices nor the instrumental, so the preview goes on under
  // the main menu.
  EXPECT_TRUE(FreeplayState::vocals && FreeplayState::vocals->getPlaying());
  EXPECT_TRUE(flixel::FlxG::sound->music->getPlaying());
}

TEST_F(SongList, SongColoursFallBackAndClampAndTheBackgroundFadesBetweenThem) {
  // The components of [300, -5, 128] are clamped to 255, 0 and 128, the same colour as the last
  // week's. Two components are too few and no colour is none, so both middle songs get the
  // fallback.
  ownWeeks({Week{"w1", {"Bright"}, "", true, "", "[300, -5, 128]"}, Week{"w2", {"Short"}, "", true, "", "[10, 20]"},
            Week{"w3", {"Plain"}, "", true, "", ""}, Week{"w4", {"Twin"}, "", true, "", "[255, 0, 128]"}});
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(names(), (std::vector<std::string>{"Bright", "Short", "Plain", "Twin"}));
  const int bright = static_cast<int>(0xFFFF0080), fallback = static_cast<int>(0xFF9271FD);
  std::vector<int> colours;
  for (const auto& song : list()->songs->items) colours.push_back(song->color);
  EXPECT_EQ(colours, (std::vector<int>{bright, fallback, fallback, bright}));
  // The top byte is masked off so that only red, green and blue are compared.
  auto tint = [&] { return list()->bg->getColor() & 0xFFFFFF; };
  EXPECT_EQ(tint(), bright & 0xFFFFFF);  // opened in the colour, without a fade
  EXPECT_FALSE(list()->colorTween);

  tap(SDLK_DOWN);
  ASSERT_TRUE(list()->colorTween);
  EXPECT_EQ(list()->intendedColor, fallback);
  auto fading = list()->colorTween;
  tap(SDLK_DOWN);  // the same colour: the fade goes on
  EXPECT_EQ(list()->colorTween, fading);
  seconds(1);
  EXPECT_FALSE(list()->colorTween);
  EXPECT_EQ(tint(), fallback & 0xFFFFFF);
  // From the fallback towards the last song's colour. Turning back after 0.3 s catches the
  // background between the two, so it must equal neither.
  tap(SDLK_DOWN);
  seconds(0.3);
  tap(SDLK_UP);  // turned back part-way: a new fade from the colour on show
  ASSERT_TRUE(list()->colorTween);
  EXPECT_NE(tint(), fallback & 0xFFFFFF);
  EXPECT_NE(tint(), bright & 0xFFFFFF);
  seconds(1);
  EXPECT_EQ(tint(), fallback & 0xFFFFFF);
}

TEST_F(SongList, OnlyTheRowsNearTheScrolledPlaceAreShown) {
  std::vector<std::string> many;
  for (char c = 'A'; c <= 'L'; ++c) many.emplace_back(1, c);
  ownMod(many);
  // Opening in the middle leaves rows out of range on both sides, and the scrolled place has to
  // start there too, since the positions below are checked without waiting for a scroll.
  FreeplayState::curSelected = 6;
  start(runtime::make<FreeplayState>());
  auto shown = [&] {
    std::vector<int> rows;
    for (int i = 0; i < list()->grpSongs->length(); ++i) {
      const auto* row = list()->grpSongs->member(i);
      const auto& icon = list()->iconArray->items[i];
      EXPECT_EQ(row->visible, icon->visible) << i;
      EXPECT_EQ(row->active, row->visible) << i;
      EXPECT_EQ(icon->active, icon->visible) << i;
      if (row->visible) rows.push_back(i);
    }
    return rows;
  };
  // With a draw distance of 4 the range runs from 6 - 4 = 2 up to but not including 6 + 4 = 10.
  EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list()->_lastVisibles->items, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  const auto* selectedRow = list()->grpSongs->member(6);
  EXPECT_EQ(selectedRow->x, 90);
  EXPECT_EQ(selectedRow->y, 320);
  EXPECT_DOUBLE_EQ(list()->grpSongs->member(7)->y, 476);  // 156 px a row
  // Each row stands 20 px further right than the one above it: 90 - 2 * 20 = 50.
  EXPECT_DOUBLE_EQ(list()->grpSongs->member(4)->x, 50);
  EXPECT_EQ(selectedRow->getAlpha(), 1);
  EXPECT_EQ(list()->iconArray->items[6]->getAlpha(), 1);
  EXPECT_DOUBLE_EQ(list()->grpSongs->member(5)->getAlpha(), 0.6);
  EXPECT_DOUBLE_EQ(list()->iconArray->items[5]->getAlpha(), 0.6);

  keyDown(SDLK_DOWN);
  step();
  keyUp(SDLK_DOWN);
  // The list scrolls 9.6 / 60 of the way a frame.
  EXPECT_NEAR(list()->lerpSelected, 6.16, 1e-9);
  // The scrolled place is 6 + 0.16 * (7 - 6) = 6.16, so row 7 is still 0.84 of a row away from the
  // selected position.
  EXPECT_NEAR(list()->grpSongs->member(7)->x, 90 + 20 * 0.84, 1e-9);
  EXPECT_NEAR(list()->grpSongs->member(7)->y, 320 + 156 * 0.84, 1e-9);
  tap(SDLK_END);
  seconds(2);
  // The range around row 11 would reach past the end and is cut at the last row.
  EXPECT_EQ(shown(), (std::vector<int>{7, 8, 9, 10, 11}));  // the ones shown before are hidden again
}

TEST_F(SongList, TheWheelMovesBySteps) {
  ownMod({"A", "B", "C", "D"});
  start(runtime::make<FreeplayState>());
  seconds(2);  // the opening sound is over
  push(lime::app::InputEvent::Type::MouseWheel, 0, 0, 0, 1);
  step();
  EXPECT_EQ(FreeplayState::curSelected, 3);  // wheel up goes up the list, past the top to the end
  EXPECT_EQ(playing("scrollMenu", 0.2), 1);
  EXPECT_EQ(playing("scrollMenu", 0.4), 0);
  keyDown(SDLK_LSHIFT);
  // SHIFT gets a frame of its own, so it is already held when the wheel event arrives.
  step();
  push(lime::app::InputEvent::Type::MouseWheel, 0, 0, 0, -1);
  step();
  EXPECT_EQ(FreeplayState::curSelected, 0);  // three down from the end: past it, so the first
}

TEST_F(SongList, TheScoreBoxRunsFromBesideTheScoreToTheRightEdge) {
  backend::Highscore::saveScore("Gribble Jig", 123456789, 1, 0.5);
  start(runtime::make<FreeplayState>());
  // The first pass looks after a single frame, while the score is still climbing, and the second
  // once it has settled. The text has a different width each time, and the box must follow it.
  for (int frames : {0, 120}) {
    step(frames + 1);
    SCOPED_TRACE(list()->scoreText->getText());
    const auto& box = *list()->scoreBG;
    const double W = flixel::FlxG::width;
    // The box is a one-pixel graphic stretched about its middle.
    const double left = box.x + 0.5 - box.scale->x / 2, right = box.x + 0.5 + box.scale->x / 2;
    EXPECT_NEAR(list()->scoreText->x + list()->scoreText->getWidth(), W - 6, 1e-9);
    EXPECT_NEAR(left, list()->scoreText->x - 6, 1);
    EXPECT_NEAR(right, W, 1);
    EXPECT_NEAR(list()->diffText->x + list()->diffText->getWidth() / 2, (left + right) / 2, 1);
  }
  EXPECT_EQ(list()->scoreText->getText(), "PERSONAL BEST: 123456789 (50.00%)");
}

TEST_F(SongList, ASongAddedByAScriptAfterTheBuildIsListedWithoutARow) {
  start(runtime::make<FreeplayState>());
  ASSERT_EQ(list()->songs->length(), 2);
  // A song takes its folder from the mod that is current when it is added, which is the value
  // checked after the call.
  backend::Mods::currentModDirectory = "tiny";
  runtime::testing::callOn(runtime::Dynamic(list()), "addSong",
                           {runtime::Dynamic("Late"), runtime::Dynamic(0), runtime::Dynamic("dad"),
                            runtime::Dynamic(static_cast<int>(0xFF000000))});
  ASSERT_EQ(names(), (std::vector<std::string>{"Gribble Jig", "Plushmire", "Late"}));
  EXPECT_EQ(list()->songs->items[2]->folder, "tiny");
  // There are now three songs but two rows and icons, so index 2 is valid for the songs and past
  // the end of the other two lists.
  tap(SDLK_UP);  // past the top: the late song, which has no row or icon to light up
  EXPECT_EQ(FreeplayState::curSelected, 2);
  for (const auto& icon : list()->iconArray->items) EXPECT_DOUBLE_EQ(icon->getAlpha(), 0.6);
  seconds(0.5);
  // Going back to a song with an icon must light that icon again.
  tap(SDLK_UP);
  EXPECT_EQ(FreeplayState::curSelected, 1);
  EXPECT_EQ(list()->iconArray->items[1]->getAlpha(), 1);
}
}  // namespace
