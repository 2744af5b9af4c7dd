// The controls menu over the hub on the headless backend: rebinding keys and gamepad
// buttons, the hold-to-cancel and hold-to-delete rules, the reset row, and the saved
// bindings after a restart.
#include "options/ControlsSubState.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "backend/InputFormatter.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadModel.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "options/OptionsState.h"
#include "options/OptionsGame.h"

namespace {

using backend::ClientPrefs;
using flixel::input::gamepad::FlxGamepadInputID;
using flixel::input::keyboard::FlxKey;
using options::ControlsSubState;
using options::OptionsState;

// Fixture for the tests below. It drives the menu with simulated keys and pad buttons, then checks
// two sides of the result: the codes stored in the ClientPrefs maps and the labels the menu shows.
class Controls : public options::testing::OptionsGame {
 protected:
  // Past the menu's first tenth of a second, which ignores input.
  ControlsSubState* open() { return openCategory<ControlsSubState>(1, 18); }
  // Looks the overlay up afresh on each call and gives null once the menu has closed, so a test
  // can check for the close itself.
  ControlsSubState* menu() { return overlay<ControlsSubState>(); }
  static std::vector<int> keysOf(const char* action) { return codes(*ClientPrefs::keyBinds, action); }
  static std::vector<int> buttonsOf(const char* action) { return codes(*ClientPrefs::gamepadBinds, action); }
  // Reads the live map, so a rebind is visible here at once. A null list gives an empty vector,
  // which is why a caller must check for emptiness before indexing the result.
  static std::vector<int> codes(ClientPrefs::BindMap& map, const char* action) {
    std::vector<int> out;
    auto* list = map.get(runtime::Dynamic(action)).as<runtime::ArrayBase>();
    for (int i = 0; list && i < list->length(); ++i) out.push_back(list->at(i).toInt());
    return out;
  }
  // Labels come in pairs per action: 0 and 1 are the first and second columns of the first action,
  // "Left".
  std::string bindText(int i) { return menu()->grpBinds->member(i)->text; }
  // The last step gives the menu a frame in which to see the release.
  void hold(int sdlKey, double s) {
    keyDown(sdlKey);
    seconds(s);
    keyUp(sdlKey);
    step();
  }
};

TEST_F(Controls, TheKeyboardPageLaysOutEveryRowWithTheFirstActionSelected) {
  ControlsSubState* m = open();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->lastID, 27);
  // With 18 selectable rows the valid selections run from 0 to 17; moving up from 0 therefore
  // lands on 17, as the reset test expects.
  EXPECT_EQ(m->curOptions->length(), 18);
  EXPECT_EQ(m->grpDisplay->member(0)->targetY, -3);  // "NOTES"
  EXPECT_EQ(m->grpOptions->member(0)->targetY, -2);  // "Left", selected
  EXPECT_EQ(m->grpOptions->member(0)->getAlpha(), 1);
  EXPECT_EQ(bindText(0), "A");
  EXPECT_TRUE(m->selectSpr->visible);
}

TEST_F(Controls, AKeyPressedDuringARebindTakesTheColumnAndIsSaved) {
  ASSERT_TRUE(open());
  tap(SDLK_RETURN);
  ASSERT_TRUE(menu()->binding);
  tap(SDLK_j);
  EXPECT_FALSE(menu()->binding);
  // Only the first column changes: {A, LEFT} becomes {J, LEFT}.
  EXPECT_EQ(keysOf("note_left"), (std::vector<int>{FlxKey::J, FlxKey::LEFT}));
  EXPECT_EQ(bindText(0), "J");
  tap(SDLK_ESCAPE);
  ASSERT_EQ(menu(), nullptr);
  restart();  // a fresh start reads the new binding back
  EXPECT_EQ(keysOf("note_left"), (std::vector<int>{FlxKey::J, FlxKey::LEFT}));
}

TEST_F(Controls, TheOtherColumnsKeyMovesOverAndLeavesOneBinding) {
  ASSERT_TRUE(open());
  tap(SDLK_RETURN);
  // The list starts as {A, LEFT}. Putting LEFT in the first column would give {LEFT, LEFT}, so the
  // duplicate in the second is dropped and that column shows "---".
  tap(SDLK_LEFT);  // the second column's key, bound in the first
  EXPECT_EQ(keysOf("note_left"), std::vector<int>{FlxKey::LEFT});
  EXPECT_EQ(bindText(0), backend::InputFormatter::getKeyName(FlxKey::LEFT));
  EXPECT_EQ(bindText(1), "---");
}

TEST_F(Controls, EscapeTappedIsBoundAndHeldCancels) {
  ASSERT_TRUE(open());
  tap(SDLK_RETURN);
  // Cancelling and binding Escape start with the same press, so only its length tells them apart:
  // 0.8 seconds leaves {A, LEFT} untouched, while the tap below replaces A.
  hold(SDLK_ESCAPE, 0.8);
  EXPECT_FALSE(menu()->binding);
  EXPECT_EQ(keysOf("note_left"), (std::vector<int>{FlxKey::A, FlxKey::LEFT}));
  tap(SDLK_RETURN);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(keysOf("note_left"), (std::vector<int>{FlxKey::ESCAPE, FlxKey::LEFT}));
  ASSERT_TRUE(menu());  // the tap was taken by the rebind, not as a close
}

TEST_F(Controls, BackspaceHeldDeletesAndTheSecondBindingMovesUp) {
  ASSERT_TRUE(open());
  tap(SDLK_RETURN);
  hold(SDLK_BACKSPACE, 0.8);
  EXPECT_EQ(keysOf("note_left"), std::vector<int>{FlxKey::LEFT});
  EXPECT_EQ(bindText(0), "---");
}

TEST_F(Controls, TheResetRowRestoresOnlyTheKeyboardOnTheKeyboardPage) {
  ASSERT_TRUE(open());
  // The menu's own keys stay fixed whatever is bound.
  ClientPrefs::keyBinds->set(runtime::Dynamic("accept"),
                             runtime::Dynamic(runtime::Array::from(std::vector<int>{FlxKey::Q}).get()));
  // Both maps are altered beforehand, so the test can tell the page that was reset from the one
  // that was left alone.
  ClientPrefs::gamepadBinds->set(runtime::Dynamic("accept"),
                                 runtime::Dynamic(runtime::Array::from(std::vector<int>{FlxGamepadInputID::Y}).get()));
  tap(SDLK_UP);  // wraps to the reset row
  EXPECT_EQ(menu()->curSelected, 17);
  EXPECT_FALSE(menu()->selectSpr->visible);
  // "accept" is bound to Q alone at this point, yet Return still activates the row.
  tap(SDLK_RETURN);
  EXPECT_EQ(keysOf("accept"), (std::vector<int>{FlxKey::SPACE, FlxKey::ENTER}));
  EXPECT_EQ(buttonsOf("accept"), std::vector<int>{FlxGamepadInputID::Y});
  // The reset keeps the selection on its own row instead of jumping back to the first action.
  EXPECT_EQ(menu()->curSelected, 17);
}

TEST_F(Controls, APadPluggedInWhileTheMenuIsOpenRebindsOnTheGamepadPage) {
  ASSERT_TRUE(open());
  plug(31, flixel::input::gamepad::FlxGamepadModel::XINPUT);
  step();
  tap(SDLK_LCTRL);
  ControlsSubState* m = menu();
  EXPECT_FALSE(m->onKeyboardMode);
  EXPECT_EQ(m->lastID, 18);
  // The gamepad page offers fewer selectable rows than the keyboard page, 13 against 18.
  EXPECT_EQ(m->curOptions->length(), 13);
  tap(SDLK_RETURN);
  ASSERT_TRUE(menu()->binding);
  buttonDown(31, SDL_CONTROLLER_BUTTON_X);
  // Press and release each get a frame of their own, so the menu sees the button go down before it
  // comes up.
  step();
  buttonUp(31, SDL_CONTROLLER_BUTTON_X);
  step();
  EXPECT_FALSE(menu()->binding);
  // Stops the test here if the list is empty, since indexing an empty vector is undefined.
  ASSERT_FALSE(buttonsOf("note_left").empty());
  EXPECT_EQ(buttonsOf("note_left")[0], FlxGamepadInputID::X);
  EXPECT_EQ(keysOf("note_left"), (std::vector<int>{FlxKey::A, FlxKey::LEFT}));
}

TEST_F(Controls, ASecondColumnBoundIntoAnEmptyListLeavesNoPhantomBinding) {
  ASSERT_TRUE(open());
  // With no first binding, writing straight to index 1 would leave a filler entry at index 0. The
  // exact comparison at the end allows one code, Y, and nothing else.
  ClientPrefs::gamepadBinds->set(runtime::Dynamic("note_left"),
                                 runtime::Dynamic(runtime::make<runtime::Array>().get()));
  tap(SDLK_LCTRL);  // the gamepad page
  tap(SDLK_RIGHT);  // the second column
  tap(SDLK_RETURN);
  // The pad is connected only after the page switch and the start of the rebind, so neither step
  // depends on a pad being present.
  plug(32, flixel::input::gamepad::FlxGamepadModel::XINPUT);
  step();
  buttonDown(32, SDL_CONTROLLER_BUTTON_Y);
  step();
  buttonUp(32, SDL_CONTROLLER_BUTTON_Y);
  step();
  EXPECT_EQ(buttonsOf("note_left"), std::vector<int>{FlxGamepadInputID::Y});
}

}  // namespace
