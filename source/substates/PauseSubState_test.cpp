// The two pause menus over a song on the headless backend: what pausing freezes, each
// entry's effect, and what restarting and leaving leave behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/util/FlxTimerManager.h"
#include "openfl/display/BitmapData.h"
#include "options/OptionsState.h"
#include "states/MainMenuState.h"
#include "states/play/PlayKit.h"
#include "states/MurkleFreeplayState.h"
#include "states/StoryMenuState.h"
#include "substates/MurklePauseSubState.h"
#include "substates/PauseSubState.h"
#include "substates/SongExit.h"
#include "tests/support/SongOverlays.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;
using substates::MurklePauseSubState;
using substates::PauseMenu;
using substates::PauseSubState;

class PauseTest : public states::testing::SongOverlays {
 protected:
  void SetUp() override {
    SongOverlays::SetUp();
    if (IsSkipped()) return;
    backend::Difficulty::resetList();
    flixel::addons::transition::FlxTransitionableState::skipNextTransIn = false;
    flixel::addons::transition::FlxTransitionableState::skipNextTransOut = false;
  }
  PauseMenu* menu() const {
    return PlayState::instance ? dynamic_cast<PauseMenu*>(PlayState::instance->getSubState()) : nullptr;
  }
  // Opens the pause menu with Enter and moves the highlight to the named row.
  PauseMenu* pauseAt(const std::string& row) {
    tap(SDLK_RETURN);
    PauseMenu* m = menu();
    if (!m) return nullptr;
    for (int i = 0; i < 12 && m->menuItems->items[m->curSelected] != row; ++i) tap(SDLK_DOWN);
    return m->menuItems->items[m->curSelected] == row ? m : nullptr;
  }
};

TEST_F(PauseTest, PausingFreezesTheSongAndResumingGoesOnFromTheSameSpot) {
  Ref<PlayState> p = revelSong(2000);
  auto speedTween = flixel::tweens::FlxTween::num(0, 1, 10);
  p->songSpeedTween = Ref<flixel::tweens::FlxTween>(speedTween.get());
  tap(SDLK_RETURN);
  ASSERT_NE(dynamic_cast<MurklePauseSubState*>(p->getSubState()), nullptr) << "the game's own menu is the default";
  const double pausedAt = position();
  const double musicAt = flixel::FlxG::sound->music->getTime();
  EXPECT_TRUE(p->paused);
  EXPECT_FALSE(speedTween->active);
  frames(120);
  EXPECT_DOUBLE_EQ(position(), pausedAt);
  EXPECT_DOUBLE_EQ(flixel::FlxG::sound->music->getTime(), musicAt);
  EXPECT_FALSE(flixel::FlxG::sound->music->getPlaying());

  keyDown(SDLK_RETURN);  // "Resume" is highlighted when the menu opens
  frame();
  EXPECT_FALSE(p->paused);
  EXPECT_TRUE(speedTween->active);
  EXPECT_TRUE(flixel::FlxG::sound->music->getPlaying());
  // The song goes on from where it stopped: the clock is put back on the music, which
  // stood still, so the two differ by less than a frame.
  const double resumedAt = position();
  EXPECT_NEAR(resumedAt, pausedAt, 1000.0 / 60);
  keyUp(SDLK_RETURN);
  frames(31);
  EXPECT_EQ(p->getSubState(), nullptr);
  EXPECT_NEAR(position(), resumedAt + 1000.0 * 31 / 60, 1000.0 / 60 + 1);
}

TEST_F(PauseTest, TheSongsOwnPopUpsStandStillUnderTheMenu) {
  setting("comboStacking", Dynamic(false));  // the play state then keeps the last judgement
  Ref<PlayState> p = revelSong(0);
  // A press on the first note of the chart makes a judgement pop-up that fades out.
  const auto& pending = p->unspawnNotes->all();
  auto first = std::find_if(pending.begin(), pending.end(), [](auto& n) { return n->mustPress && !n->isSustainNote; });
  ASSERT_NE(first, pending.end());
  tapAt((*first)->strumTime, (*first)->noteData);
  ASSERT_TRUE(p->lastRating);
  for (int i = 0; i < 120 && p->lastRating->getAlpha() > 0.9; ++i) frame();
  ASSERT_LT(p->lastRating->getAlpha(), 0.9) << "the fade has begun";
  tap(SDLK_RETURN);
  ASSERT_NE(menu(), nullptr);
  const double alpha = p->lastRating->getAlpha();
  const double y = p->lastRating->y;
  frames(60);
  EXPECT_DOUBLE_EQ(p->lastRating->getAlpha(), alpha);
  EXPECT_DOUBLE_EQ(p->lastRating->y, y);
}

TEST_F(PauseTest, RestartBuildsAFreshSongAndLeavesNothingOfTheOldOneRunning) {
  PlayState* old = revelSong(1500).get();
  ASSERT_NE(pauseAt("Restart Song"), nullptr);
  tap(SDLK_RETURN);
  auto* fresh = untilScreen<PlayState>(old);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(PlayState::instance, fresh);
  EXPECT_FALSE(fresh->paused);
  // The pause track went with the menu; no sound of the old song plays on.
  for (auto& s : flixel::FlxG::sound->list->members->items) {
    auto* sound = dynamic_cast<flixel::sound::FlxSound*>(s.get());
    if (sound && sound->getPlaying() && sound->getSound()) {
      EXPECT_EQ(sound->getSound()->path().find("pause"), std::string::npos) << sound->getSound()->path();
    }
  }
  until(200);
  EXPECT_GT(position(), 100);
}

TEST_F(PauseTest, ExitGoesToTheGamesOwnFreePlayWithTheMenuMusic) {
  revelSong(1000);
  PlayState::deathCounter = 3;
  ASSERT_NE(pauseAt("Exit to menu"), nullptr);
  tap(SDLK_RETURN);
  ASSERT_NE(untilScreen<states::MurkleFreeplayState>(), nullptr);
  EXPECT_EQ(PlayState::instance, nullptr);
  EXPECT_EQ(PlayState::deathCounter, 0);
  EXPECT_NE(musicFile().find("freakyMenu"), std::string::npos) << musicFile();
}

TEST_F(PauseTest, TheGenericMenuLeavesAStorySongForTheStoryMenu) {
  PlayState::isStoryMode = true;
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  ASSERT_NE(dynamic_cast<PauseSubState*>(pauseAt("Exit to menu")), nullptr);
  tap(SDLK_RETURN);
  EXPECT_NE(untilScreen<states::StoryMenuState>(), nullptr);
}

// The generic menu's letters are loaded with the song, so opening it reads no file; until
// then their sheet is held as the file's bytes, and the menu draws from that same picture.
TEST_F(PauseTest, TheGenericMenuLettersAreLoadedWithTheSongAndHeldAsTheirFileBytes) {
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  auto letters = [] {
    for (const Dynamic& key : backend::Paths::currentTrackedAssets->keyList())
      if (key.toString().ends_with("images/alphabet.png"))
        return Ref<openfl::display::BitmapData>(
            backend::Paths::currentTrackedAssets->get(key).get("bitmap").as<openfl::display::BitmapData>());
    return Ref<openfl::display::BitmapData>();
  };
  Ref<openfl::display::BitmapData> sheet = letters();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->holdsFileBytes());
  EXPECT_FALSE(sheet->holdsTexture());
  EXPECT_GT(sheet->width(), 0);
  tap(SDLK_RETURN);
  ASSERT_NE(dynamic_cast<PauseSubState*>(menu()), nullptr);
  EXPECT_EQ(letters().get(), sheet.get());
}

TEST_F(PauseTest, LeavingForAScreenThisBuildLacksGoesToTheMainMenu) {
  revelSong(1000);
  substates::SongExit::toMenu("states.NoSuchFreeplay");
  EXPECT_NE(untilScreen<states::MainMenuState>(), nullptr);
  EXPECT_TRUE(traced("no screen states.NoSuchFreeplay in this build; going to the main menu"));
}

TEST_F(PauseTest, TheGenericMenuListsItsRowsByModeAndDifficulties) {
  struct Case {
    bool charting;
    double upTo;  // before 0 the song has not started
    int difficulties;
    std::vector<std::string> rows;
  } cases[] = {
      {false, 1000, 3, {"Resume", "Restart Song", "Change Difficulty", "Options", "Exit to menu"}},
      {false, 1000, 1, {"Resume", "Restart Song", "Options", "Exit to menu"}},
      {true,
       1000,
       3,
       {"Resume", "Restart Song", "Leave Charting Mode", "Skip Time", "End Song", "Toggle Practice Mode",
        "Toggle Botplay", "Change Difficulty", "Options", "Exit to menu"}},
      {true,
       -1000,
       1,
       {"Resume", "Restart Song", "Leave Charting Mode", "End Song", "Toggle Practice Mode", "Toggle Botplay",
        "Options", "Exit to menu"}},
  };
  for (const Case& c : cases) {
    PlayState::chartingMode = c.charting;
    Ref<PlayState> p = revelSong(c.upTo);
    if (c.difficulties == 1) backend::Difficulty::copyFrom({"Normal"});
    p->useMurklePause = false;
    tap(SDLK_RETURN);
    auto* m = dynamic_cast<PauseSubState*>(menu());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->menuItems->items, c.rows);
    EXPECT_EQ(m->skipTimeText != nullptr, c.charting && c.upTo > 0);
    game->destroy();
    game.reset();
    backend::Difficulty::resetList();
  }
}

TEST_F(PauseTest, AChangedDifficultyLoadsItsChartAndAMissingOneShowsTheErrorAndStays) {
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  auto* m = dynamic_cast<PauseSubState*>(pauseAt("Change Difficulty"));
  ASSERT_NE(m, nullptr);
  tap(SDLK_RETURN);
  EXPECT_EQ(m->menuItems, m->difficultyChoices);
  EXPECT_EQ(m->difficultyChoices->items, (std::vector<std::string>{"Easy", "Normal", "Hard", "BACK"}));

  // The list changes under the open menu: the old index is refused, not read past the end.
  backend::Difficulty::copyFrom({"Normal"});
  tap(SDLK_UP);  // wraps to BACK
  tap(SDLK_UP);  // Hard
  tap(SDLK_RETURN);
  EXPECT_TRUE(m->missingText->visible);
  EXPECT_EQ(m->missingText->getText().rfind("ERROR WHILE LOADING CHART:\n", 0), 0u);
  EXPECT_EQ(p->getSubState(), m);
  backend::Difficulty::resetList();

  // A chart that is not there: the error, and the menu goes on.
  backend::Difficulty::copyFrom({"Easy", "Normal", "Hard", "Nightmare"});
  m->difficultyChoices->items.insert(m->difficultyChoices->items.end() - 1, "Nightmare");
  m->regenMenu();
  tap(SDLK_UP);  // BACK
  tap(SDLK_UP);  // Nightmare
  const int difficulty = PlayState::storyDifficulty;
  tap(SDLK_RETURN);
  EXPECT_TRUE(m->missingText->visible);
  EXPECT_TRUE(traced("ERROR! "));
  EXPECT_EQ(PlayState::storyDifficulty, difficulty);
  tap(SDLK_UP);  // moving on hides the message
  EXPECT_FALSE(m->missingText->visible);

  tap(SDLK_RETURN);  // Hard, which is there
  auto* fresh = untilScreen<PlayState>(p.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  EXPECT_TRUE(PlayState::changedDifficulty);
}

TEST_F(PauseTest, BackOnTheDifficultyListReturnsToTheMainRows) {
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  auto* m = dynamic_cast<PauseSubState*>(pauseAt("Change Difficulty"));
  ASSERT_NE(m, nullptr);
  tap(SDLK_RETURN);
  tap(SDLK_UP);  // BACK
  tap(SDLK_RETURN);
  EXPECT_EQ(m->menuItems, m->menuItemsOG);
  EXPECT_EQ(m->curSelected, 0);
  EXPECT_EQ(m->grpMenuShit->length(), m->menuItemsOG->length());
}

TEST_F(PauseTest, ChartingTestsSkipTimeToggleAndEnd) {
  PlayState::chartingMode = true;
  Ref<PlayState> p = revelSong(3000);
  p->useMurklePause = false;
  auto* m = pauseAt("Toggle Practice Mode");
  ASSERT_NE(m, nullptr);
  tap(SDLK_RETURN);
  EXPECT_TRUE(p->practiceMode);
  EXPECT_TRUE(m->practiceText->visible);
  tap(SDLK_DOWN);  // Toggle Botplay
  tap(SDLK_RETURN);
  EXPECT_TRUE(p->cpuControlled);
  EXPECT_TRUE(p->botplayTxt->visible);

  // Skip Time forward: two presses of right, then accept moves the song on.
  while (m->menuItems->items[m->curSelected] != "Skip Time") tap(SDLK_UP);
  const double from = position();
  tap(SDLK_RIGHT);
  tap(SDLK_RIGHT);
  EXPECT_NEAR(m->curTime, from + 2000, 1e-6);
  EXPECT_NE(m->skipTimeText->getText().find(" / "), std::string::npos);
  tap(SDLK_RETURN);
  frame();
  EXPECT_EQ(p->getSubState(), nullptr);
  EXPECT_NEAR(position(), from + 2000, 1000.0 * 3 / 60 + 1);  // the song ran on for the frames since

  // Skip Time backward restarts the song at the chosen time, without the wipe.
  tap(SDLK_RETURN);
  m = menu();
  while (m->menuItems->items[m->curSelected] != "Skip Time") tap(SDLK_DOWN);
  tap(SDLK_LEFT);
  const double target = m->curTime;
  ASSERT_LT(target, position());
  keyDown(SDLK_RETURN);
  frame();
  EXPECT_DOUBLE_EQ(PlayState::startOnTime, target);
  keyUp(SDLK_RETURN);
  auto* fresh = untilScreen<PlayState>(p.get());
  ASSERT_NE(fresh, nullptr);
  frame();
  // The new song starts half a second before the chosen time.
  EXPECT_NEAR(position(), target - 500, 1000.0 * 3 / 60);
}

TEST_F(PauseTest, EndSongFinishesAtOnce) {
  PlayState::chartingMode = true;
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  ASSERT_NE(pauseAt("End Song"), nullptr);
  tap(SDLK_RETURN);
  frame();
  EXPECT_TRUE(p->endingSong);
  EXPECT_EQ(p->unspawnNotes->length(), 0);
}

TEST_F(PauseTest, OptionsOpensTheHubWithThePauseTrackAndBackComesToTheSong) {
  options::OptionsState::onPlayState = false;
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  ASSERT_NE(pauseAt("Options"), nullptr);
  tap(SDLK_RETURN);
  EXPECT_TRUE(options::OptionsState::onPlayState);
  ASSERT_NE(untilScreen<options::OptionsState>(), nullptr);
  EXPECT_EQ(PlayState::instance, nullptr);
  EXPECT_NE(musicFile().find("tea-time"), std::string::npos) << musicFile();
  frames(90);  // the hub's wipe in
  tap(SDLK_ESCAPE);
  EXPECT_NE(untilScreen<PlayState>(), nullptr) << flixel::FlxG::state()->classInfo()->name();
  options::OptionsState::onPlayState = false;
}

TEST_F(PauseTest, OptionsWithTheTrackSetToNoneStartsNoMusic) {
  setting("pauseMusic", Dynamic("None"));
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  ASSERT_NE(pauseAt("Options"), nullptr);
  tap(SDLK_RETURN);
  ASSERT_NE(untilScreen<options::OptionsState>(), nullptr);
  EXPECT_EQ(musicFile().find("none"), std::string::npos) << musicFile();
  options::OptionsState::onPlayState = false;
}

TEST_F(PauseTest, TheGameMenuShowsTheSongsCharactersAndSlidesItsRowsIn) {
  Ref<PlayState> p = revelSong(1000);
  tap(SDLK_RETURN);
  auto* m = dynamic_cast<MurklePauseSubState*>(menu());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->menuItems->items, (std::vector<std::string>{"Resume", "Restart Song", "Exit to menu"}));
  EXPECT_EQ(m->infoBoxStuff->length(), 5);
  EXPECT_FALSE(m->practiceText->visible);
  // The rows start off-screen to the left and arrive, the lowest first.
  auto* exitRow = m->grpMenuShit->member(2);
  auto* resumeRow = m->grpMenuShit->member(0);
  EXPECT_LT(exitRow->x, 0);
  frames(80);  // 1.33 s: the exit row (1.3 s) is in, the resume row (1.6 s) not yet
  EXPECT_NEAR(exitRow->x, (1280 - exitRow->getWidth()) / 2, 0.5);
  EXPECT_LT(resumeRow->x, (1280 - resumeRow->getWidth()) / 2 - 0.5);
  // A script that adds a row with no picture of its own gets one, not an index error.
  m->menuItems->items.push_back("Extra");
  m->regenMenu();
  EXPECT_EQ(m->grpMenuShit->length(), 4);
  tap(SDLK_UP);
  EXPECT_EQ(m->curSelected, 3);
}

TEST_F(PauseTest, AnEmptiedListAndASelectionOutOfRangeAreNoErrors) {
  Ref<PlayState> p = revelSong(1000);
  p->useMurklePause = false;
  tap(SDLK_RETURN);
  PauseMenu* m = menu();
  ASSERT_NE(m, nullptr);
  m->curSelected = 42;  // as a script may leave it
  tap(SDLK_RETURN);     // names no row: nothing happens
  EXPECT_EQ(p->getSubState(), m);
  m->menuItems->items.clear();
  m->regenMenu();
  for (int key : {SDLK_UP, SDLK_DOWN, SDLK_RETURN}) tap(key);
  EXPECT_EQ(m->curSelected, 0);
  EXPECT_EQ(p->getSubState(), m);
}

TEST_F(PauseTest, AMissingPauseTrackIsSilenceAndTheMenuWorks) {
  setting("pauseMusic", Dynamic("No Such Track"));
  Ref<PlayState> p = revelSong(1000);
  tap(SDLK_RETURN);
  ASSERT_NE(menu(), nullptr);
  frames(30);
  tap(SDLK_RETURN);  // Resume
  frame();
  EXPECT_EQ(p->getSubState(), nullptr);
  EXPECT_FALSE(p->paused);
}

TEST_F(PauseTest, EditorKeysWithoutEditorsLeaveTheSongRunningAndTraceOnce) {
  // Only the keys whose editor this build lacks: the others leave the song.
  std::vector<std::pair<int, const char*>> missing;
  for (auto [key, editor] :
       {std::pair{SDLK_7, "states.editors.ChartingState"}, std::pair{SDLK_8, "states.editors.CharacterEditorState"}})
    if (!states::PlayKit::screenExists(editor)) missing.emplace_back(key, editor);
  if (missing.empty()) GTEST_SKIP() << "every editor is built";
  Ref<PlayState> p = revelSong(1000);
  for (int round = 0; round < 2; ++round)
    for (auto [key, editor] : missing) tap(key);
  const double at = position();
  frames(10);
  EXPECT_FALSE(p->paused);
  EXPECT_GT(position(), at + 100);
  EXPECT_EQ(flixel::FlxG::state(), p.get());
  for (auto [key, editor] : missing)
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [&](const std::string& l) { return l.find(editor) != std::string::npos; }),
              1)
        << editor;
}

}  // namespace

namespace {

// What the bitmap cache holds: its graphics and the bytes of the pixels they keep.
std::pair<size_t, size_t> cachedGraphics() {
  auto& cache = flixel::FlxG::bitmap();
  size_t bytes = 0;
  for (const std::string& key : cache.keys())
    if (auto* g = cache.get(key); g && g->bitmap && g->bitmap->holdsPixels())
      bytes += size_t(g->bitmap->width()) * g->bitmap->height() * 4;
  return {cache.size(), bytes};
}

size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

}  // namespace

// The game's menu loads its pictures once: moving the highlight back and forth and
// opening and closing the menu again and again adds no graphic and keeps no more memory.
TEST_F(PauseTest, TheGameMenuKeepsNoMoreGraphicsForMovesOrReopening) {
  Ref<PlayState> p = revelSong(1000);
  auto cycle = [&] {
    tap(SDLK_RETURN);
    EXPECT_NE(dynamic_cast<MurklePauseSubState*>(menu()), nullptr);
    frames(10);
    tap(SDLK_RETURN);  // Resume
    frames(3);
    EXPECT_EQ(p->getSubState(), nullptr);
  };
  const auto beforeAny = cachedGraphics();
  tap(SDLK_RETURN);
  auto* m = dynamic_cast<MurklePauseSubState*>(menu());
  ASSERT_NE(m, nullptr);
  for (int key : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP, SDLK_UP}) tap(key);  // every picture met
  const auto open = cachedGraphics();
  // The ten pictures of this song's menu and its dimmer, nothing else.
  EXPECT_EQ(open.first, beforeAny.first + 11);
  for (int i = 0; i < 50; ++i) tap(i % 2 ? SDLK_UP : SDLK_DOWN);
  EXPECT_EQ(cachedGraphics(), open);
  EXPECT_EQ(m->curSelected, 0);
  EXPECT_EQ(m->grpMenuShit->length(), 3);
  frames(3);
  tap(SDLK_RETURN);
  frames(3);
  ASSERT_EQ(p->getSubState(), nullptr);
  const auto closed = cachedGraphics();
  const size_t heapBefore = heapInUse();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_EQ(cachedGraphics(), closed);
  // One full-screen picture kept per opening would be 3.7 MB each time.
  EXPECT_LT(double(heapInUse()) - double(heapBefore), 2.0 * 1024 * 1024);
}
