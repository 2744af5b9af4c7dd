// The score-reset prompt over the free-play list on the headless backend: its looks,
// the answers, and what a yes resets for a song and for a week.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/WeekData.h"
#include "states/FreeplayState.h"
#include "tests/support/MenuGame.h"
#include "substates/ResetScoreSubState.h"

namespace {

using backend::Highscore;
using substates::ResetScoreSubState;

// Puts the static selection, last difficulty and difficulty list back to known values before each
// test, because statics keep what an earlier test left in them.
class ResetPrompt : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    withoutGameWeeks();  // only the weeks these tests write
    states::FreeplayState::curSelected = 0;
    states::FreeplayState::lastDifficultyName = "Normal";
    backend::Difficulty::resetList();  // Easy, Normal, Hard: three scores apart
  }
  // Null both when no substate is open and when the open one is of another kind, so the tests read
  // null as the prompt being gone.
  ResetScoreSubState* prompt() const { return dynamic_cast<ResetScoreSubState*>(flixel::FlxG::state()->getSubState()); }
  // The prompt opened over a plain screen, as the story menu or a script opens it.
  ResetScoreSubState* over(const std::string& song, int difficulty, const std::string& character, int week) {
    start(runtime::make<flixel::FlxState>());
    // In flixel openSubState only records the request; the step after it lets the state's update
    // put the prompt in place, and prompt() would still be null without it.
    flixel::FlxG::state()->openSubState(new ResetScoreSubState(song, difficulty, character, week));
    step();
    return prompt();
  }
};

// Checks the start and one move: the answer not chosen sits at 0.6 alpha and 0.75 scale, and the
// icon shows frame 0 for no and frame 1 for yes.
TEST_F(ResetPrompt, RInFreePlayAsksAboutTheSelectedSongWithNoChosen) {
  start(runtime::make<states::FreeplayState>());
  seconds(0.5);
  tap(SDLK_r);
  ResetScoreSubState* p = prompt();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->song, "Gribble Jig");
  EXPECT_EQ(p->week, -1);
  EXPECT_EQ(p->alphabetArray->items[1]->text, "Gribble Jig (Normal)?");
  ASSERT_TRUE(p->icon);
  EXPECT_DOUBLE_EQ(p->noText->getAlpha(), 1);
  EXPECT_DOUBLE_EQ(p->noText->scale->x, 1);
  EXPECT_DOUBLE_EQ(p->yesText->getAlpha(), 0.6);
  EXPECT_DOUBLE_EQ(p->yesText->scale->x, 0.75);
  EXPECT_EQ(p->icon->animation->curAnim()->curFrame(), 0);
  tap(SDLK_RIGHT);
  EXPECT_TRUE(p->onYes);
  EXPECT_DOUBLE_EQ(p->yesText->getAlpha(), 1);
  EXPECT_DOUBLE_EQ(p->noText->scale->x, 0.75);
  EXPECT_EQ(p->icon->animation->curAnim()->curFrame(), 1);
  // A 21-character second line is squeezed, and so are the icon and the shift.
  EXPECT_DOUBLE_EQ(p->alphabetArray->items[1]->scaleX, 0.8);
}

TEST_F(ResetPrompt, YesResetsTheSongAtThatDifficultyOnlyAndNoNothing) {
  Highscore::saveScore("Plushmire", 900, 1, 0.9);
  Highscore::saveScore("Plushmire", 800, 2, 0.8);
  // The no pass runs first because it expects 900 to survive; after the yes pass the stored score
  // is already 0.
  for (bool yes : {false, true}) {
    ResetScoreSubState* p = over("Plushmire", 1, "dad", -1);
    ASSERT_NE(p, nullptr);
    if (yes) tap(SDLK_LEFT);
    const int cancels = playing("cancelMenu", 1);
    tap(SDLK_RETURN);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(playing("cancelMenu", 1), cancels + 1);
    EXPECT_EQ(Highscore::getScore("Plushmire", 1), yes ? 0 : 900) << yes;
    EXPECT_DOUBLE_EQ(Highscore::getRating("Plushmire", 1), yes ? 0 : 0.9) << yes;
    EXPECT_EQ(Highscore::getScore("Plushmire", 2), 800);
    // Ends this pass's game so the second pass opens its prompt with nothing left from the first.
    game->destroy();
    game.reset();
  }
}

// Moves to yes before leaving: with no still chosen, a back key that acted like accept would leave
// 900 as well and go unnoticed.
TEST_F(ResetPrompt, BackLeavesTheScoreAsItIs) {
  Highscore::saveScore("Plushmire", 900, 1, 0.9);
  ASSERT_NE(over("Plushmire", 1, "dad", -1), nullptr);
  tap(SDLK_LEFT);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(Highscore::getScore("Plushmire", 1), 900);
}

TEST_F(ResetPrompt, AWeekShowsItsNameWithoutAnIconAndResetsOnlyTheWeekScore) {
  backend::WeekData::reloadWeekFiles(false);
  ASSERT_GT(backend::WeekData::weeksList->length(), 0);
  const std::string file = backend::WeekData::weeksList->at(0).toString();
  Highscore::saveWeekScore(file, 5000, 1);
  // A song score stored beside the week score shows that a yes clears the 5000 under the week's
  // file name and leaves the song's 700 alone.
  Highscore::saveScore("Gribble Jig", 700, 1, 0.7);
  ResetScoreSubState* p = over("", 1, "", 0);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->icon);
  EXPECT_EQ(p->alphabetArray->items[1]->text, backend::WeekData::weeksLoaded[file]->weekName.toString() + " (Normal)?");
  tap(SDLK_RIGHT);
  tap(SDLK_RETURN);
  EXPECT_EQ(Highscore::getWeekScore(file, 1), 0);
  EXPECT_EQ(Highscore::getScore("Gribble Jig", 1), 700);
}

TEST_F(ResetPrompt, AWeekNoLongerListedIsNoErrorAndResetsNothing) {
  backend::WeekData::reloadWeekFiles(false);
  // The difficulty is out of range too: the list holds three entries, so 7 has no name, and the
  // prompt must still open and close.
  ResetScoreSubState* p = over("", 7, "", 99);
  ASSERT_NE(p, nullptr);
  tap(SDLK_RIGHT);
  tap(SDLK_RETURN);
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_TRUE(traced("no week 99 in the week list"));
}

TEST_F(ResetPrompt, TheBackdropStopsAtSixTenthsAndTheLinesFadeInWithinAFewTenths) {
  ResetScoreSubState* p = over("Plushmire", 1, "dad", -1);
  ASSERT_NE(p, nullptr);
  // By 0.45 seconds each line has reached full alpha; the further second, 1.45 in all, shows the
  // backdrop holding at 0.6 instead of climbing on.
  seconds(0.45);
  for (auto& line : p->alphabetArray->items) EXPECT_DOUBLE_EQ(line->getAlpha(), 1);
  seconds(1);
  EXPECT_DOUBLE_EQ(p->bg->getAlpha(), 0.6);
}

}  // namespace
