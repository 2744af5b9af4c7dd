/*
 * Feeds key and gamepad events to the shell game, calls step() so that they take effect, and
 * checks what Controls answers. The fixture reaches the shared Controls instance and can bundle
 * the three states of an action into one Answer. The cases cover default keys, press and release
 * edges, cleared slots, the switching of controllerMode and the names scripts see.
 */
#include "backend/Controls.h"

#include <gtest/gtest.h>

#include "flixel/input/gamepad/FlxGamepadModel.h"
#include "runtime/Array.h"
#include "tests/support/ShellGame.h"

namespace {

using backend::ClientPrefs;
using backend::Controls;
using runtime::Dynamic;

class Actions : public ShellGame {
 protected:
  void SetUp() override {
    ShellGame::SetUp();
    startRecording();
  }
  Controls& controls() { return *Controls::instance; }
  struct Answer {
    bool justPressed, pressed, justReleased;
    bool operator==(const Answer&) const = default;
  };
  Answer ask(const char* action) {
    // Asks three real questions, so a match here can also change controllerMode.
    return {controls().justPressed(action), controls().pressed(action), controls().justReleased(action)};
  }
};

TEST_F(Actions, DefaultKeysAnswerTheirActions) {
  keyDown(SDLK_RETURN);
  step();
  EXPECT_TRUE(controls().justPressed("accept"));
  EXPECT_TRUE(controls().justPressed("pause"));
  EXPECT_FALSE(controls().justPressed("back"));
  // The release and the new press land in one step: PAUSE is now answered by Escape, while Return
  // no longer counts as just pressed for ACCEPT.
  keyUp(SDLK_RETURN);
  keyDown(SDLK_ESCAPE);
  step();
  EXPECT_TRUE(controls().BACK());
  EXPECT_TRUE(controls().PAUSE());
  EXPECT_FALSE(controls().ACCEPT());
  EXPECT_FALSE(controls().justPressed("no_such_action"));
}

TEST_F(Actions, EdgesComeOncePerPress) {
  keyDown(SDLK_LEFT);
  step();
  EXPECT_EQ(ask("note_left"), (Answer{true, true, false}));
  EXPECT_TRUE(controls().NOTE_LEFT_P());
  EXPECT_TRUE(controls().UI_LEFT_P());
  // No new event comes before this step, so the just-pressed edge ends while the hold goes on.
  step();
  EXPECT_EQ(ask("note_left"), (Answer{false, true, false}));
  keyUp(SDLK_LEFT);
  step();
  EXPECT_EQ(ask("note_left"), (Answer{false, false, true}));
  step();
  EXPECT_EQ(ask("note_left"), (Answer{false, false, false}));
}

TEST_F(Actions, AClearedSlotNeverCountsAsPressed) {
  auto* left = ClientPrefs::keyBinds->get(Dynamic("note_left")).as<runtime::ArrayBase>();
  left->setAt(0, Dynamic(-1));
  left->setAt(1, Dynamic(-1));
  // With no key down, a cleared slot handed to the engine would answer true here.
  step(2);
  EXPECT_EQ(ask("note_left"), (Answer{false, false, false}));
  keyDown(SDLK_a);
  step();
  EXPECT_FALSE(controls().pressed("note_left"));
  // A rebinding counts at the next question.
  left->setAt(1, Dynamic(65));
  // The A key is still held from above, so the answer flips without another step().
  EXPECT_TRUE(controls().pressed("note_left"));
}

TEST_F(Actions, TheDeviceOfTheLastMatchSetsControllerMode) {
  plug(21, flixel::input::gamepad::FlxGamepadModel::XINPUT);
  plug(22, flixel::input::gamepad::FlxGamepadModel::PS4);
  step();
  // The first pad stays idle, which shows that the search covers more than one pad.
  buttonDown(22, SDL_CONTROLLER_BUTTON_A);  // the second pad answers too
  step();
  EXPECT_TRUE(controls().justPressed("accept"));
  EXPECT_TRUE(controls().controllerMode);
  EXPECT_TRUE(controls().NOTE_DOWN_P());
  step();
  EXPECT_FALSE(controls().justPressed("accept"));  // once per press
  EXPECT_TRUE(controls().pressed("accept"));
  buttonUp(22, SDL_CONTROLLER_BUTTON_A);
  step();
  EXPECT_TRUE(controls().justReleased("accept"));
  EXPECT_FALSE(controls().pressed("accept"));
  keyDown(SDLK_w);
  step();
  EXPECT_TRUE(controls().UI_UP());
  EXPECT_FALSE(controls().controllerMode);
  // A key held down does not hide a fresh gamepad press, but answers "held" first.
  buttonDown(21, SDL_CONTROLLER_BUTTON_DPAD_UP);
  step();
  // W is held but no longer just pressed, so the keyboard has no match and the pad answers.
  EXPECT_TRUE(controls().UI_UP_P());
  EXPECT_TRUE(controls().controllerMode);
  // The held question matches W before any pad is asked, so the mode flips back within the same
  // step.
  EXPECT_TRUE(controls().UI_UP());
  EXPECT_FALSE(controls().controllerMode);
  // Nothing found leaves the mode alone; keyboard-only actions never set it.
  controls().controllerMode = true;
  EXPECT_FALSE(controls().justPressed("volume_up"));
  EXPECT_TRUE(controls().controllerMode);
  keyDown(SDLK_7);
  step();
  // The key match clears the mode that was set by hand above.
  EXPECT_TRUE(controls().justPressed("debug_1"));
  EXPECT_FALSE(controls().controllerMode);
}

TEST_F(Actions, ScriptsReadTheQuestionsByName) {
  keyDown(SDLK_SPACE);
  step();
  Dynamic value(Controls::instance);
  EXPECT_EQ(value.get("ACCEPT"), Dynamic(true));
  EXPECT_EQ(value.call("get_ACCEPT", {}), Dynamic(true));
  EXPECT_EQ(value.get("UI_DOWN_R"), Dynamic(false));
  Dynamic args[] = {Dynamic("accept")};
  EXPECT_EQ(value.call("justPressed", args), Dynamic(true));
  std::vector<std::string> names;
  Controls::instance->fieldNames(names);
  // Eight directions in three states make 24, four menu keys make 28, and the three instance
  // fields make 31. The get_ methods and the static `instance` are not among them.
  ASSERT_EQ(names.size(), 31u);
  EXPECT_EQ(names[0], "UI_UP_P");
  EXPECT_EQ(names[8], "UI_UP");
  EXPECT_EQ(names[23], "NOTE_RIGHT_R");
  EXPECT_EQ(names[24], "ACCEPT");
  EXPECT_EQ(names[30], "controllerMode");
}

}  // namespace
