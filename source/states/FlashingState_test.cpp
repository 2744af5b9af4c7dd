#include "states/FlashingState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/CustomFadeTransition.h"
#include "flixel/text/FlxText.h"
#include "runtime/String.h"
#include "tests/support/MenuGame.h"

namespace {

using states::FlashingState;

class FlashingWarning : public states::testing::MenuGame {
 protected:
  // A first launch again: no save, the settings at their defaults, nothing answered.
  void freshLaunch() {
    resetMenus();
    resetStore();
    flixel::FlxG::save->destroy();
    std::filesystem::remove(saveFile("bopkin"));
    bindMainSave();
    backend::ClientPrefs::loadPrefs();
  }
};

TEST_F(FlashingWarning, ShownUntilAnsweredAndOnlyAcceptSaves) {
  struct Case {
    int key;
    bool saved;
  };
  for (const Case& c :
       {Case{SDLK_RETURN, true}, Case{SDLK_SPACE, true}, Case{SDLK_ESCAPE, false}, Case{SDLK_BACKSPACE, false}}) {
    freshLaunch();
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

// The warning comes and goes without the transition wipe, both after accept and after
// back, each after its own effect; its text stands centred on the screen's height.
TEST_F(FlashingWarning, NoWipeOnTheWayInOrOut) {
  for (int key : {SDLK_RETURN, SDLK_ESCAPE}) {
    freshLaunch();
    start(runtime::make<states::TitleState>());
    bool wiped = false;
    auto watch = [&](double s) {
      for (int frame = 0; frame < s * 60; ++frame) {
        step();
        auto* state = flixel::FlxG::state();
        wiped = wiped || (state && dynamic_cast<backend::CustomFadeTransition*>(state->getSubState()));
      }
    };
    watch(0.2);
    ASSERT_EQ(screenName(), "states.FlashingState") << key;
    auto* warning = screen<FlashingState>();
    ASSERT_TRUE(warning->warnText);
    EXPECT_EQ(runtime::String(warning->warnText->getText()).length(), 183);
    EXPECT_EQ(warning->warnText->x, 0);
    EXPECT_DOUBLE_EQ(warning->warnText->y + warning->warnText->getHeight() / 2, 360);
    runtime::Ref<flixel::text::FlxText> text = warning->warnText;
    tap(key);
    // Accept: a second of flicker ending hidden, then half a second; back: a second's fade.
    int frames = 2;
    while (screenName() == "states.FlashingState" && frames < 180) {
      watch(1.0 / 60);
      ++frames;
    }
    // The flicker's tenth-of-a-second steps may each end a frame late.
    const int least = key == SDLK_RETURN ? 90 : 60;
    EXPECT_GE(frames, least) << key;
    EXPECT_LE(frames, least + 12) << key;
    if (key == SDLK_RETURN) {
      EXPECT_FALSE(text->visible);
    } else {
      EXPECT_EQ(text->getAlpha(), 0);
    }
    watch(1);
    EXPECT_EQ(screenName(), "states.TitleState") << key;
    EXPECT_FALSE(wiped) << key;
    game->destroy();
    game.reset();
  }
}

// A save whose answer was written as null has no answer yet.
TEST_F(FlashingWarning, ANullAnswerInTheSaveIsNoAnswer) {
  for (bool answered : {false, true}) {
    freshLaunch();
    flixel::FlxG::save->data.asObject()->setField("flashing", answered ? runtime::Dynamic(true) : runtime::Dynamic());
    flixel::FlxG::save->flush();
    start(runtime::make<states::TitleState>());
    step();
    EXPECT_EQ(screenName(), answered ? "states.TitleState" : "states.FlashingState") << answered;
    game->destroy();
    game.reset();
  }
}

}  // namespace
