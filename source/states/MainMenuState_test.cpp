#include "states/MainMenuState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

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
}

}  // namespace
