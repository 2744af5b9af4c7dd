#include "states/FlashingState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "states/MenuGame.h"

namespace {

using states::FlashingState;

class FlashingWarning : public states::testing::MenuGame {};

TEST_F(FlashingWarning, ShownUntilAnsweredAndOnlyAcceptSaves) {
  struct Case {
    int key;
    bool saved;
  };
  for (const Case& c : {Case{SDLK_RETURN, true}, Case{SDLK_SPACE, true}, Case{SDLK_ESCAPE, false},
                        Case{SDLK_BACKSPACE, false}}) {
    resetMenus();
    resetStore();
    flixel::FlxG::save->destroy();
    std::filesystem::remove(saveFile("bopkin"));
    bindMainSave();
    backend::ClientPrefs::loadPrefs();
    start(runtime::make<states::TitleState>());
    step();  // the switch happens at the start of the next frame
    ASSERT_EQ(screenName(), "states.FlashingState") << c.key;
    tap(c.key);
    EXPECT_TRUE(FlashingState::leftState);
    tap(SDLK_ESCAPE);  // no longer read
    seconds(1.7);
    EXPECT_EQ(screenName(), "states.TitleState") << c.key;
    EXPECT_EQ(backend::ClientPrefs::data->flashing, !c.saved) << c.key;
    const bool stored = flixel::FlxG::save->data.asObject()->hasField("flashing");
    EXPECT_EQ(stored, c.saved) << c.key;
    game->destroy();
    game.reset();
  }
}

TEST_F(FlashingWarning, AcceptAndBackTogetherCountAsBack) {
  start(runtime::make<states::TitleState>());
  step();
  ASSERT_EQ(screenName(), "states.FlashingState");
  keyDown(SDLK_RETURN);
  keyDown(SDLK_ESCAPE);
  step();
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.TitleState");
  EXPECT_TRUE(backend::ClientPrefs::data->flashing);
  EXPECT_FALSE(flixel::FlxG::save->data.asObject()->hasField("flashing"));
}

}  // namespace
