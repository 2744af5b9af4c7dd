// The option lists as a player uses them, over the hub on the headless backend: rows
// change their settings at once, the hub saves them when the list closes, and a fresh
// start reads them back.
#include "options/BaseOptionsMenu.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/OptionsState.h"
#include "options/VisualsUISubState.h"
#include "options/OptionsGame.h"

namespace {

using backend::ClientPrefs;
using options::BaseOptionsMenu;
using options::OptionsState;
using runtime::Dynamic;

// Adds shortcuts for reaching a list and its rows to the shared options fixture. Keys go through
// the game's own input, so each test covers the path from key press to stored setting.
class OptionList : public options::testing::OptionsGame {
 protected:
  // Opens the hub's category at `index` (3 graphics, 4 visuals, 5 gameplay), past the
  // list's five frames of ignored input.
  BaseOptionsMenu* open(int index) { return openCategory<BaseOptionsMenu>(index, 6); }
  // Looks the overlay up on each call instead of keeping a pointer from an earlier screen.
  BaseOptionsMenu* list() { return overlay<BaseOptionsMenu>(); }
  void down(int rows) {
    for (int i = 0; i < rows; ++i) tap(SDLK_DOWN);
  }
  // The text as formatted for the player, which can differ from the stored value by a unit or a
  // percent sign.
  std::string valueText() { return list()->curOption->get_text().toString(); }
};

TEST_F(OptionList, DownscrollTurnedOnIsSavedWhenTheListClosesAndSurvivesARestart) {
  ASSERT_TRUE(open(5));
  EXPECT_EQ(list()->curOption->name, "Downscroll");
  EXPECT_EQ(list()->descText->getText(), "If checked, notes go Down instead of Up, simple enough.");
  // Accept toggles the first row, and both the setting and the checkbox must follow before the
  // list is closed.
  tap(SDLK_RETURN);
  EXPECT_TRUE(ClientPrefs::data->downScroll);
  EXPECT_TRUE(list()->checkboxGroup->member(0)->daValue);
  tap(SDLK_ESCAPE);
  // The setting can be true after this only if closing the list had saved it.
  restart();
  EXPECT_TRUE(ClientPrefs::data->downScroll);
}

TEST_F(OptionList, TheFirstFiveFramesIgnoreAcceptAndValueKeysButNotMoves) {
  openHub(5);
  tap(SDLK_RETURN);  // opens the list; the next frames belong to it
  // Falls within the ignored frames, so the selected Downscroll row must stay off.
  tap(SDLK_RETURN);
  EXPECT_FALSE(ClientPrefs::data->downScroll);
  // Moves are handled ahead of the input delay, so this one counts.
  tap(SDLK_DOWN);
  EXPECT_EQ(list()->curSelected, 1);
}

TEST_F(OptionList, NumberRowsStepClampAndScrollWhileHeld) {
  ASSERT_TRUE(open(5));
  down(7);  // Rating Offset: -30 to 30, 20 a second
  ASSERT_EQ(list()->curOption->name, "Rating Offset");
  EXPECT_EQ(valueText(), "0ms");
  keyDown(SDLK_RIGHT);
  // The frame of the press makes the single fresh step from 0 to 1.
  step();
  EXPECT_EQ(ClientPrefs::data->ratingOffset, 1);
  seconds(0.45);
  EXPECT_EQ(ClientPrefs::data->ratingOffset, 1);  // nothing more before half a second
  // The key has now been down for about one second, of which the second half scrolls: 1 + 20 * 0.5
  // = 11. The tolerance of 2 allows for frame timing.
  seconds(0.55);
  EXPECT_NEAR(ClientPrefs::data->ratingOffset, 1 + 20 * 0.5, 2);
  // Two more seconds at 20 a second would pass 50, so the value has to stop at the bound.
  seconds(2);
  EXPECT_EQ(ClientPrefs::data->ratingOffset, 30);  // the upper bound holds
  EXPECT_EQ(valueText(), "30ms");
  // Counted before the release, so the check below sees just the sound that clearHold() adds.
  const int scrolls = playing("scrollMenu", 1);
  keyUp(SDLK_RIGHT);
  step();
  EXPECT_EQ(playing("scrollMenu", 1), scrolls + 1);  // a long hold ends with one scroll sound
  tap(SDLK_r);
  EXPECT_EQ(ClientPrefs::data->ratingOffset, 0);
  EXPECT_EQ(valueText(), "0ms");
}

TEST_F(OptionList, PercentAndFloatRowsRoundToTheirDecimals) {
  ASSERT_TRUE(open(5));
  down(6);  // Hitsound Volume
  // Written behind the row's back: a fresh step reads the stored value, so it must start from 0.3
  // and not from what the row showed earlier.
  ClientPrefs::data->hitsoundVolume = 0.3;
  tap(SDLK_RIGHT);
  EXPECT_DOUBLE_EQ(ClientPrefs::data->hitsoundVolume, 0.4);
  EXPECT_EQ(valueText(), "40%");
  // The row's change callback plays the hitsound at the new volume, which shows that it runs after
  // the value is stored.
  EXPECT_EQ(playing("hitsound", 0.4), 1);
  // Five further down from row 6, so this is row 11.
  down(5);  // Safe Frames
  tap(SDLK_LEFT);
  EXPECT_DOUBLE_EQ(ClientPrefs::data->safeFrames, 9.9);
  EXPECT_EQ(valueText(), "9.9");
}

TEST_F(OptionList, ChoiceRowsWrapAndOnlyStepOncePerPress) {
  ASSERT_TRUE(open(4));
  BaseOptionsMenu* menu = list();
  // The row is found by its setting's name, so the test does not depend on its place in the list.
  // If it is missing, -1 fails the assertion below.
  int timeBar = -1;
  for (int i = 0; i < menu->optionsArray->length(); ++i)
    if (menu->optionsArray->items[i]->variable == "timeBarType") timeBar = i;
  ASSERT_GE(timeBar, 0);
  down(timeBar);
  tap(SDLK_LEFT);
  EXPECT_EQ(ClientPrefs::data->timeBarType, "Disabled");
  keyDown(SDLK_RIGHT);
  // Three times the half second after which a number row would start to run. A repeating choice
  // would have moved on from the one step checked below.
  seconds(1.5);
  keyUp(SDLK_RIGHT);
  step();
  EXPECT_EQ(ClientPrefs::data->timeBarType, "Time Left");
  EXPECT_EQ(valueText(), "Time Left");
}

TEST_F(OptionList, ThePauseSongRowPlaysItsChoiceAndResetBringsTheDefaultBack) {
  ASSERT_TRUE(open(4));
  BaseOptionsMenu* menu = list();
  int row = -1;
  for (int i = 0; i < menu->optionsArray->length(); ++i)
    if (menu->optionsArray->items[i]->variable == "pauseMusic") row = i;
  ASSERT_GE(row, 0);
  down(row);
  EXPECT_EQ(valueText(), "Tea Time");
  // Right gives the second choice, and left then returns to the first, \"None\".
  tap(SDLK_RIGHT);
  EXPECT_EQ(ClientPrefs::data->pauseMusic, "Murkle Pause");
  EXPECT_NE(flixel::FlxG::sound->music->getSound()->path().find("murkle-pause"), std::string::npos);
  tap(SDLK_LEFT);
  EXPECT_EQ(ClientPrefs::data->pauseMusic, "None");
  EXPECT_DOUBLE_EQ(flixel::FlxG::sound->music->getVolume(), 0);
  // The default is not among the row's choices, so the reset leaves the choice index at -1 and the
  // next right lands on index 0.
  tap(SDLK_r);
  EXPECT_EQ(ClientPrefs::data->pauseMusic, "Tea Time");
  EXPECT_EQ(list()->curOption->curOption, -1);
  tap(SDLK_RIGHT);
  EXPECT_EQ(ClientPrefs::data->pauseMusic, "None");
}

TEST_F(OptionList, TheFramerateRowChangesTheEnginesRatesAtOnce) {
  ASSERT_TRUE(open(3));
  down(4);
  ASSERT_EQ(list()->curOption->name, "Framerate");
  EXPECT_EQ(valueText(), "60 FPS");
  tap(SDLK_RIGHT);
  EXPECT_EQ(flixel::FlxG::getUpdateFramerate(), 61);
  EXPECT_EQ(flixel::FlxG::getDrawFramerate(), 61);
  // The first left returns from 61 to 60, and the second must stay there because 60 is the lower
  // bound.
  tap(SDLK_LEFT);
  tap(SDLK_LEFT);
  EXPECT_EQ(ClientPrefs::data->framerate, 60);
  EXPECT_EQ(flixel::FlxG::getUpdateFramerate(), 60);
  // The engine's rates are static and outlive this test, so they are set back for the tests after
  // it.
  flixel::FlxG::setUpdateFramerate(60);
  flixel::FlxG::setDrawFramerate(60);
}

TEST_F(OptionList, ThePreviewCharacterShowsOnlyOnTheAntialiasingRowAndFollowsIt) {
  ASSERT_TRUE(open(3));
  auto* menu = dynamic_cast<options::GraphicsSettingsSubState*>(list());
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->boyfriend->visible);
  // Index 0 is the background that build() adds first, so index 1 draws the preview above it but
  // behind the rows.
  EXPECT_EQ(menu->members->items[1].get(), menu->boyfriend.get());
  tap(SDLK_DOWN);
  EXPECT_TRUE(menu->boyfriend->visible);
  // Accept turns antialiasing off, and the visible preview has to change with the setting in the
  // same step.
  tap(SDLK_RETURN);
  EXPECT_FALSE(ClientPrefs::data->antialiasing);
  EXPECT_FALSE(menu->boyfriend->antialiasing);
  tap(SDLK_DOWN);
  EXPECT_FALSE(menu->boyfriend->visible);
}

TEST_F(OptionList, TheSplashSkinRowOffersTheGamesListAfterTheDefault) {
  ASSERT_TRUE(open(4));
  auto* menu = dynamic_cast<options::VisualsUISubState*>(list());
  ASSERT_TRUE(menu);
  const options::Option& first = *menu->optionsArray->items[0];
  ASSERT_EQ(first.variable, "splashSkin");
  // At least one choice from the game's list must follow the built-in first one.
  ASSERT_GE(first.options->length(), 2);
  EXPECT_EQ(first.options->items[0], "Vorta");
  EXPECT_EQ(menu->noteOptionID, -1);  // the game ships no second note skin
}

// Runs without the fixture, so it creates both the current and the default settings itself and
// clears them at the end.
TEST(OptionRow, TypeAliasesAndTheValueTemplate) {
  ClientPrefs::data = runtime::make<backend::SaveVariables>();
  ClientPrefs::defaultData = runtime::make<backend::SaveVariables>();
  // A capital letter, a longer type name and a trailing space still resolve to int.
  auto integer = runtime::make<options::Option>("Rate", Dynamic(), "framerate", Dynamic("Integer "));
  EXPECT_EQ(integer->get_type(), "int");
  // A type name that is not recognised falls back to bool.
  auto unknown = runtime::make<options::Option>("What", Dynamic(), "downScroll", Dynamic("checkbox"));
  EXPECT_EQ(unknown->get_type(), "bool");
  // In the template %v stands for the current value and %d for the default, here 120 and 60.
  integer->displayFormat = "%v FPS (default %d)";
  ClientPrefs::data->framerate = 120;
  EXPECT_EQ(integer->displayText(), "120 FPS (default 60)");
  auto percent = runtime::make<options::Option>("Splash", Dynamic(), "splashAlpha", Dynamic("percent"));
  EXPECT_EQ(percent->displayText(), "60%");
  ClientPrefs::data.reset();
  ClientPrefs::defaultData.reset();
}

}  // namespace
