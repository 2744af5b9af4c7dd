/*
 * Drives controllers through a headless game, from platform events to the queries that games and
 * scripts make. Each test pushes events, calls step() so that the game takes them in, and only
 * then asks FlxG::gamepads or a pad. The manager lives on between tests, so TearDown unplugs the
 * devices a test used; this lets each test count on its first pad landing in slot 0.
 */
#include "flixel/input/gamepad/FlxGamepad.h"

#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/gamepad/FlxGamepadModel.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/HeadlessGame.h"

namespace {

using flixel::FlxG;
using flixel::input::FlxInput;
using ID = flixel::input::gamepad::FlxGamepadInputID;
using lime::app::InputEvent;
using runtime::Dynamic;

// Controllers are plugged in and pressed through the platform's events, with SDL's
// button and axis numbers; `device` is the platform's instance id.
class GamepadTest : public flixel::testing::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    startRecording();
  }
  // The pads are the engine's for the whole process: unplug what a test plugged in.
  void TearDown() override {
    // The list may name a device twice or one already gone, as with 11 and 7 in the hot-plug test.
    // That does no harm, since the manager ignores the removal of a device it does not know.
    for (int device : plugged_) unplug(device);
    // The removals are only pushed events so far; this step delivers them before the base class
    // tears the game down.
    step();
    HeadlessGameTest::TearDown();
  }
  // For an added pad the manager reads code as the model and text as the name. The device is noted
  // first, so TearDown unplugs it even if the test stops early.
  void plug(int device, int model = flixel::input::gamepad::FlxGamepadModel::XINPUT) {
    plugged_.push_back(device);
    lime::app::InputEvent e;
    e.type = InputEvent::Type::GamepadAdded;
    e.device = device;
    e.code = model;
    e.text = "Test Pad";
    backend().push(e);
  }
  static void unplug(int device) { push(InputEvent::Type::GamepadRemoved, 0, device); }
  static void down(int device, int button) { push(InputEvent::Type::GamepadButtonDown, button, device); }
  static void up(int device, int button) { push(InputEvent::Type::GamepadButtonUp, button, device); }
  static void axis(int device, int which, double value) { push(InputEvent::Type::GamepadAxis, which, device, value); }

 private:
  std::vector<int> plugged_;
};

TEST_F(GamepadTest, ButtonsHaveEdgesByEngineIdAndName) {
  plug(40);
  down(40, SDL_CONTROLLER_BUTTON_A);
  step();
  // The id is the slot, not the device number: device 40 is the first pad and gets 0.
  auto* pad = FlxG::gamepads->getByID(0);
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->justPressed(ID::A));
  EXPECT_TRUE(FlxG::gamepads->anyJustPressed(ID::A));
  Dynamic padValue(pad);
  EXPECT_EQ(padValue.get("pressed").get("A"), Dynamic(true));
  EXPECT_NE(padValue.get("pressed").get("a"), Dynamic(true));  // names are exact
  // A step with no new events ends the edge but not the hold.
  step();
  EXPECT_FALSE(pad->justPressed(ID::A));
  EXPECT_TRUE(pad->pressed(ID::A));
  up(40, SDL_CONTROLLER_BUTTON_A);
  down(40, SDL_CONTROLLER_BUTTON_START);
  down(40, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  step();
  EXPECT_TRUE(FlxG::gamepads->anyJustReleased(ID::A));
  EXPECT_TRUE(pad->justPressed(ID::START));
  EXPECT_TRUE(pad->justPressed(ID::DPAD_LEFT));
  // Both buttons went down in the same step; START is 7 and DPAD_LEFT is 13, so the lower id is
  // given.
  EXPECT_EQ(pad->firstWith(FlxInput::JUST_PRESSED), ID::START);
  EXPECT_FALSE(FlxG::gamepads->anyHasState(ID::NONE, FlxInput::PRESSED));
  EXPECT_TRUE(FlxG::gamepads->anyHasState(ID::ANY, FlxInput::JUST_PRESSED));
}

TEST_F(GamepadTest, HotPlugKeepsSlotsAndTheFirstActivePad) {
  // Also shows that earlier tests left no pad behind.
  EXPECT_EQ(FlxG::gamepads->firstActive(), nullptr);
  plug(7, flixel::input::gamepad::FlxGamepadModel::PS4);
  plug(9);
  step();
  ASSERT_EQ(FlxG::gamepads->numActiveGamepads(), 2);
  EXPECT_EQ(FlxG::gamepads->firstActive()->model, flixel::input::gamepad::FlxGamepadModel::PS4);
  unplug(7);
  step();
  // The slot stays empty; the other pad keeps its id.
  EXPECT_EQ(FlxG::gamepads->getByID(0), nullptr);
  ASSERT_NE(FlxG::gamepads->getByID(1), nullptr);
  EXPECT_EQ(FlxG::gamepads->firstActive()->id, 1);
  EXPECT_EQ(FlxG::gamepads->getByID(-1), nullptr);
  // 7 was the device's number, not its slot; with two slots, it is out of range as an id.
  EXPECT_EQ(FlxG::gamepads->getByID(7), nullptr);
  // The next pad takes the free slot; a second "added" for a known device is ignored.
  plug(11);
  plug(11);
  step();
  EXPECT_EQ(FlxG::gamepads->numActiveGamepads(), 2);
  ASSERT_NE(FlxG::gamepads->getByID(0), nullptr);
  down(11, SDL_CONTROLLER_BUTTON_B);
  step();
  // Device 11 took slot 0, and its button press makes it the last active pad; the pad in slot 1
  // has had no input.
  EXPECT_EQ(FlxG::gamepads->lastActive()->id, 0);
  // Events of a device never added are dropped.
  down(99, SDL_CONTROLLER_BUTTON_X);
  step();
  EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::X));
}

TEST_F(GamepadTest, SticksHaveADeadZoneAndDigitalDirections) {
  plug(3);
  // 0.1 lies inside the default dead zone of 0.15, so it must read 0 except in the raw value. -0.8
  // is past the digital threshold of 0.5, so it must also press a direction, and negative y is up.
  axis(3, SDL_CONTROLLER_AXIS_LEFTX, 0.1);
  axis(3, SDL_CONTROLLER_AXIS_RIGHTY, -0.8);
  step();
  auto* pad = FlxG::gamepads->getByID(0);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
  EXPECT_NEAR(pad->getXAxisRaw(ID::LEFT_ANALOG_STICK), 0.1, 1e-12);
  EXPECT_NEAR(pad->getYAxis(ID::RIGHT_ANALOG_STICK), -0.8, 1e-12);
  EXPECT_TRUE(pad->justPressed(ID::RIGHT_STICK_DIGITAL_UP));
  EXPECT_FALSE(pad->pressed(ID::RIGHT_STICK_DIGITAL_DOWN));
  EXPECT_TRUE(FlxG::gamepads->anyInput());
  // Returning to 0 releases the up direction, while 0.9 on the trigger presses its digital id in
  // the same step.
  axis(3, SDL_CONTROLLER_AXIS_RIGHTY, 0);
  axis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9);
  step();
  EXPECT_TRUE(pad->justReleased(ID::RIGHT_STICK_DIGITAL_UP));
  EXPECT_TRUE(pad->justPressed(ID::LEFT_TRIGGER));
  EXPECT_NEAR(pad->getAxis(ID::LEFT_TRIGGER), 0.9, 1e-12);
  // Scripts read the same values by name.
  Dynamic padValue(pad);
  EXPECT_NEAR(runtime::testing::callOn(padValue, "getYAxisRaw", {Dynamic(ID::RIGHT_ANALOG_STICK)}).toFloat(), 0, 1e-12);
  EXPECT_EQ(runtime::testing::callOn(Dynamic(FlxG::gamepads), "anyPressed", {Dynamic(ID::LEFT_TRIGGER)}),
            Dynamic(true));
  // A state switch forgets the buttons, but a stick held over keeps its reading.
  axis(3, SDL_CONTROLLER_AXIS_LEFTX, -0.7);
  // The reading is taken in before the switch and no axis event follows, so the -0.7 checked below
  // can only be the value kept across it.
  step();
  FlxG::switchState(runtime::make<flixel::testing::RecordingState>("B"));
  step();
  EXPECT_NEAR(pad->getXAxis(ID::LEFT_ANALOG_STICK), -0.7, 1e-12);
  // -0.7 is past the threshold, but only a new axis event could press the direction again, and
  // none came.
  EXPECT_FALSE(pad->justPressed(ID::LEFT_STICK_DIGITAL_LEFT));
}

TEST_F(GamepadTest, UnpluggingMidPressLeavesNothingHeld) {
  plug(5);
  down(5, SDL_CONTROLLER_BUTTON_A);
  step();
  // Holds a reference of its own because the manager gives up its one on removal, and the pad is
  // still read after that.
  runtime::Ref<flixel::input::gamepad::FlxGamepad> pad(FlxG::gamepads->getByID(0));
  // No button-up event is sent, so the release has to come from the removal itself.
  unplug(5);
  step();
  EXPECT_FALSE(pad->connected);
  EXPECT_FALSE(pad->pressed(ID::A));
  EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::A));
  EXPECT_EQ(FlxG::gamepads->firstActive(), nullptr);
  // The press had made this pad the last active one; once it is gone the query falls back to
  // firstActive, which finds nothing.
  EXPECT_EQ(FlxG::gamepads->lastActive(), nullptr);
}

}  // namespace
