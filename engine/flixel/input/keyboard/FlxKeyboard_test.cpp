/*
 * Runs a headless game, feeds it platform events and checks what the keyboard and mouse report
 * after each step. Events only take effect in the queries once step() has run, so each test
 * pushes, steps and then reads. Some checks call the C++ methods, others go through Dynamic as a
 * script would, which also covers the registered names and the list conversion. The last test
 * covers the mouse, whose events take the same route.
 */
#include "flixel/input/keyboard/FlxKeyboard.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "flixel/input/mouse/FlxMouse.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/HeadlessGame.h"

namespace {

using flixel::FlxG;
using flixel::input::keyboard::FlxKey;
using lime::app::InputEvent;
using runtime::Dynamic;

// Keys are pushed as the platform reports them (SDL key codes) and read with the
// engine's codes and names after each stepped frame.
class KeyboardTest : public flixel::testing::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    startRecording();
  }
  // Reads like the script expression keys.pressed.SPACE: first the list by field name, then the
  // key within it.
  static Dynamic list(const char* which, const char* name) { return FlxG::keys->getField(which).get(name); }
};

// The step that sees the press reports both justPressed and pressed; the next reports only
// pressed. The release has its own edge, which also lasts one step.
TEST_F(KeyboardTest, PressHoldAndReleaseGiveOneFrameEdges) {
  keyDown(SDLK_LEFT);
  step();
  EXPECT_TRUE(FlxG::keys->justPressed(FlxKey::LEFT));
  EXPECT_TRUE(FlxG::keys->pressed(FlxKey::LEFT));
  step();
  EXPECT_FALSE(FlxG::keys->justPressed(FlxKey::LEFT));
  EXPECT_TRUE(FlxG::keys->pressed(FlxKey::LEFT));
  keyDown(SDLK_LEFT);  // auto-repeat is no new press
  step();
  EXPECT_FALSE(FlxG::keys->justPressed(FlxKey::LEFT));
  keyUp(SDLK_LEFT);
  step();
  EXPECT_TRUE(FlxG::keys->justReleased(FlxKey::LEFT));
  EXPECT_FALSE(FlxG::keys->pressed(FlxKey::LEFT));
  step();
  EXPECT_FALSE(FlxG::keys->justReleased(FlxKey::LEFT));
}

// Both events arrive before a single step. The press shows in the first step and the release in
// the second, so a tap shorter than a frame is not lost.
TEST_F(KeyboardTest, ATapWithinOneFrameIsStillSeenPressedThenReleased) {
  keyDown(SDLK_SPACE);
  keyUp(SDLK_SPACE);
  step();
  EXPECT_TRUE(FlxG::keys->justPressed(FlxKey::SPACE));
  step();
  EXPECT_TRUE(FlxG::keys->justReleased(FlxKey::SPACE));
  EXPECT_FALSE(FlxG::keys->pressed(FlxKey::SPACE));
}

// Covers the translation from SDL key codes, including keys whose names differ: SDLK_EQUALS
// arrives as PLUS (187) and keypad 5 as NUMPADFIVE (101).
TEST_F(KeyboardTest, PlatformKeysBecomeTheEngineCodes) {
  struct Case {
    int sdl;
    int engine;
  };
  const Case cases[] = {
      {SDLK_a, 65},    {SDLK_z, 90},      {SDLK_0, 48},      {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40}, {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_LSHIFT, 16}, {SDLK_RCTRL, 17},
      {SDLK_F1, 112},  {SDLK_KP_5, 101},  {SDLK_MINUS, 189}, {SDLK_EQUALS, 187},  {SDLK_DELETE, 46}, {SDLK_TAB, 9}};
  for (const Case& c : cases) {
    // Puts the expected engine code into a failure message, since all cases share the same
    // assertions.
    SCOPED_TRACE(c.engine);
    keyDown(c.sdl);
    step();
    EXPECT_EQ(FlxG::keys->firstJustPressed(), c.engine);
    // Released before the next case, because firstJustPressed and firstJustReleased return the
    // lowest matching code and expect only this key to be active.
    keyUp(c.sdl);
    step();
    EXPECT_EQ(FlxG::keys->firstJustReleased(), c.engine);
  }
}

// A known key that is idle reads false, while a name the exact lookup rejects reads null; scripts
// can tell the two apart.
TEST_F(KeyboardTest, ListsAnswerByExactNameAndUnknownNamesReadNull) {
  keyDown(SDLK_SPACE);
  step();
  EXPECT_EQ(list("pressed", "SPACE"), Dynamic(true));
  EXPECT_EQ(list("justPressed", "SPACE"), Dynamic(true));
  EXPECT_EQ(list("justReleased", "SPACE"), Dynamic(false));
  EXPECT_EQ(list("pressed", "ENTER"), Dynamic(false));
  EXPECT_EQ(list("pressed", "ANY"), Dynamic(true));
  EXPECT_TRUE(list("pressed", "space").isNull());
  EXPECT_TRUE(list("pressed", "SPACEBAR").isNull());
  EXPECT_EQ(FlxKey::fromString("space"), FlxKey::SPACE);  // fromString itself ignores case
  EXPECT_EQ(FlxKey::fromString("nonsense"), FlxKey::NONE);
}

TEST_F(KeyboardTest, AnyAndNoneInKeyLists) {
  using runtime::testing::array;
  using runtime::testing::callOn;
  Dynamic keys(FlxG::keys);
  // NONE answers while no key is in the state, which is why empty bindings are cleared.
  EXPECT_EQ(callOn(keys, "anyPressed", {array({Dynamic(-1)})}), Dynamic(true));
  // -2 is ANY, the opposite of the check above: with no key down it finds nothing.
  EXPECT_EQ(callOn(keys, "anyPressed", {array({Dynamic(-2)})}), Dynamic(false));
  keyDown(SDLK_d);
  step();
  // With D held some key is pressed, so NONE no longer matches.
  EXPECT_EQ(callOn(keys, "anyPressed", {array({Dynamic(-1)})}), Dynamic(false));
  // One match is enough: A is up, but D was just pressed.
  EXPECT_EQ(callOn(keys, "anyJustPressed", {array({Dynamic("A"), Dynamic("D")})}), Dynamic(true));
  EXPECT_EQ(callOn(keys, "anyJustPressed", {array({Dynamic(FlxKey::A), Dynamic(FlxKey::LEFT)})}), Dynamic(false));
  EXPECT_EQ(callOn(keys, "firstJustPressed"), Dynamic(FlxKey::D));
  // An unknown name in a list is traced and matches nothing.
  EXPECT_EQ(callOn(keys, "anyPressed", {array({Dynamic("NOPE")})}), Dynamic(false));
}

TEST_F(KeyboardTest, PreventDefaultKeysAreReadAndWrittenByName) {
  using runtime::testing::array;
  Dynamic keys(FlxG::keys);
  // Read before the assignment, to show later that the setter refills this same array and does not
  // replace it.
  Dynamic held = keys.get("preventDefaultKeys");
  ASSERT_TRUE(held.as<runtime::ArrayBase>());
  // A script assigns a list of names or codes; the list it read before sees the change.
  keys.set("preventDefaultKeys", array({Dynamic("TAB"), Dynamic(FlxKey::ENTER)}));
  // The name and the code both end up as codes, in the order given: 9, then 13.
  EXPECT_EQ(FlxG::keys->preventDefaultKeys->items, (std::vector<int>{FlxKey::TAB, FlxKey::ENTER}));
  EXPECT_EQ(held.as<runtime::ArrayBase>()->length(), 2);
  keys.set("preventDefaultKeys", Dynamic());
  EXPECT_TRUE(FlxG::keys->preventDefaultKeys->items.empty());
  EXPECT_TRUE(keys.get("preventDefaultKeys").as<runtime::ArrayBase>()) << "null leaves an empty list, not none";
}

// Disabling only hides the states: ENTER reads as up while disabled and as held again afterwards.
// A state switch really clears it, although no key-up was ever sent.
TEST_F(KeyboardTest, DisabledKeyboardAndStateSwitchesForgetHeldKeys) {
  keyDown(SDLK_RETURN);
  step();
  FlxG::keys->enabled = false;
  EXPECT_FALSE(FlxG::keys->pressed(FlxKey::ENTER));
  FlxG::keys->enabled = true;
  EXPECT_TRUE(FlxG::keys->pressed(FlxKey::ENTER));
  FlxG::switchState(runtime::make<flixel::testing::RecordingState>("B"));
  step();
  EXPECT_FALSE(FlxG::keys->pressed(FlxKey::ENTER));
  EXPECT_FALSE(FlxG::keys->justPressed(FlxKey::ENTER));
}

TEST_F(KeyboardTest, TypedTextReachesInputFields) {
  std::string typed;
  // The handler writes to the local string by reference, so it is removed again before the test
  // returns.
  auto h = FlxG::keys->onTextInput->add([&](runtime::Args a) { typed += a[0].toString(); });
  lime::app::InputEvent e;
  e.type = InputEvent::Type::TextInput;
  // Two characters in three bytes: the accented letter takes two in UTF-8 and must arrive
  // unchanged.
  e.text = "h\xc3\xa9";
  backend().push(e);
  step();
  EXPECT_EQ(typed, "h\xc3\xa9");
  FlxG::keys->onTextInput->remove(h);
}

TEST_F(KeyboardTest, MouseButtonsWheelAndPosition) {
  // The pointer stays where an earlier test left it: start from a known other place.
  push(InputEvent::Type::MouseMove, 0, 0, 10, 10);
  // Settles the pointer at 10, 10, so the move to 640, 360 in the next step counts as motion.
  step();
  push(InputEvent::Type::MouseMove, 0, 0, 640, 360);
  push(InputEvent::Type::MouseDown, 0, 0, 640, 360);
  push(InputEvent::Type::MouseWheel, 0, 0, 0, 2);
  step();
  EXPECT_TRUE(FlxG::mouse->left().justPressed());
  EXPECT_EQ(FlxG::mouse->wheel, 2);
  EXPECT_EQ(FlxG::mouse->getScreenX(), 640);
  EXPECT_EQ(FlxG::mouse->getScreenY(), 360);
  EXPECT_TRUE(FlxG::mouse->justMoved());
  // Nothing new is pushed: the wheel and motion fall back, while the left button stays held.
  step();
  EXPECT_EQ(FlxG::mouse->wheel, 0);  // the wheel counts for one update
  EXPECT_FALSE(FlxG::mouse->justMoved());
  EXPECT_TRUE(FlxG::mouse->left().pressed());
  push(InputEvent::Type::MouseUp, 0, 0, 640, 360);
  step();
  EXPECT_TRUE(FlxG::mouse->left().justReleased());
  // The script property without a suffix stands for the left button.
  EXPECT_EQ(Dynamic(FlxG::mouse).get("justReleased"), Dynamic(true));
}

}  // namespace
