#include "states/MainMenuState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/Paths.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "states/MenuGame.h"

namespace {

using states::MainMenuState;

class MainMenu : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
  }
  MainMenuState* menu() { return screen<MainMenuState>(); }
};

TEST_F(MainMenu, SelectionWrapsBothWays) {
  start(runtime::make<MainMenuState>());
  EXPECT_EQ(MainMenuState::curSelected, 0);
  tap(SDLK_UP);
  EXPECT_EQ(MainMenuState::curSelected, 2);
  tap(SDLK_DOWN);
  EXPECT_EQ(MainMenuState::curSelected, 0);
  keyDown(SDLK_UP);
  keyDown(SDLK_DOWN);
  step();
  EXPECT_EQ(MainMenuState::curSelected, 0);
  // The camera target follows the entry.
  EXPECT_EQ(menu()->camFollow->y, 370);
}

TEST_F(MainMenu, AnOutOfRangeSelectionIsBroughtBack) {
  for (auto [saved, shown] : {std::pair{7, 0}, std::pair{-2, 2}}) {
    MainMenuState::curSelected = saved;
    start(runtime::make<MainMenuState>());
    EXPECT_EQ(MainMenuState::curSelected, shown);
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, EachEntryOpensItsScreenOnceTheFlickerEnds) {
  struct Case {
    int selected;
    const char* screen;
  };
  for (const Case& c : {Case{0, "states.MurkleFreeplayState"}, Case{2, "states.MurkleCreditsState"}}) {
    MainMenuState::curSelected = c.selected;
    start(runtime::make<MainMenuState>());
    seconds(1);
    tap(SDLK_RETURN);
    EXPECT_TRUE(menu()->selectedSomethin);
    tap(SDLK_UP);  // no more input
    EXPECT_EQ(MainMenuState::curSelected, c.selected);
    seconds(0.5);
    EXPECT_EQ(screenName(), "states.MainMenuState");
    seconds(1.5);
    EXPECT_EQ(screenName(), c.screen);
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, BackReturnsToTheTitle) {
  start(runtime::make<MainMenuState>());
  seconds(1);
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.TitleState");
}

TEST_F(MainMenu, ReopensOnTheLastChosenEntry) {
  MainMenuState::curSelected = 2;
  start(runtime::make<MainMenuState>());
  seconds(1);
  auto* items = menu()->menuItems.get();
  for (int i = 0; i < items->length(); ++i) EXPECT_EQ(items->member(i)->x, i == 2 ? 0 : 60) << i;
  EXPECT_EQ(menu()->camFollow->y, 570);
  // The decorative picture drifts with the camera: 0.3 of the scroll towards y 570.
  seconds(2);
  const auto* art = dynamic_cast<const flixel::FlxSprite*>(menu()->members->items[2].get());
  ASSERT_TRUE(art);
  EXPECT_DOUBLE_EQ(art->y, (720 - 923) / 2.0);
  EXPECT_NEAR(art->scrollFactor->y * menu()->camGame->scroll->y, 63, 0.5);
}

TEST_F(MainMenu, MenuMusicFadesInUpToFourFifths) {
  struct Case {
    double volume;
    bool grows;
  };
  for (const Case& c : {Case{0.0, true}, Case{0.79, true}, Case{0.8, false}, Case{1.0, false}}) {
    start(runtime::make<MainMenuState>());
    flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"), c.volume);
    step();
    const double expected = c.grows ? c.volume + 0.5 / 60 : c.volume;
    EXPECT_NEAR(flixel::FlxG::sound->music->getVolume(), expected, 1e-9) << c.volume;
    // The camera's follow speed is 0.15 at sixty frames a second.
    EXPECT_NEAR(menu()->camGame->followLerp, 0.15, 1e-9);
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, BackAndAcceptInOneFrameBothRun) {
  MainMenuState::curSelected = 2;
  start(runtime::make<MainMenuState>());
  seconds(1);
  keyDown(SDLK_ESCAPE);
  keyDown(SDLK_RETURN);
  step();
  keyUp(SDLK_ESCAPE);
  keyUp(SDLK_RETURN);
  EXPECT_TRUE(menu()->selectedSomethin);
  step(6);
  // The title is on its way and the other entries are already fading.
  ASSERT_EQ(screenName(), "states.MainMenuState");
  EXPECT_LT(menu()->menuItems->member(0)->getAlpha(), 1);
  EXPECT_EQ(menu()->menuItems->member(2)->getAlpha(), 1);
  seconds(2);
  EXPECT_NE(screenName(), "states.MainMenuState");
}

}  // namespace
