/*
 * Checks the shown names of keys and gamepad inputs against tables of code and expected text. The
 * key table is a plain test, while the gamepad table runs in a game fixture so that pads can be
 * plugged in and pulled out. The same gamepad rows are walked four times, each time against the
 * column that fits the pad then in the first slot.
 */
#include "backend/InputFormatter.h"

#include <gtest/gtest.h>

#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadModel.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "tests/support/ShellGame.h"

namespace {

using backend::InputFormatter;
using Key = flixel::input::keyboard::FlxKey;
using Pad = flixel::input::gamepad::FlxGamepadInputID;
using Model = flixel::input::gamepad::FlxGamepadModel;

TEST(InputFormatter, KeyNames) {
  // Numpad digits and some numpad signs carry a "#" to tell them from the main keys: NUMPADPLUS is
  // "#+" but PLUS is "Plus". NUMPADSLASH has no short form, so it falls to the word rule, where an
  // underscore splits words and SCROLL_LOCK becomes "Scroll Lock".
  const std::pair<int, const char*> cases[] = {
      {Key::NONE, "---"},
      {Key::BACKSPACE, "BckSpc"},
      {Key::CONTROL, "Ctrl"},
      {Key::ALT, "Alt"},
      {Key::CAPSLOCK, "Caps"},
      {Key::PAGEUP, "PgUp"},
      {Key::PAGEDOWN, "PgDown"},
      {Key::ZERO, "0"},
      {Key::NINE, "9"},
      {Key::NUMPADZERO, "#0"},
      {Key::NUMPADNINE, "#9"},
      {Key::NUMPADMULTIPLY, "#*"},
      {Key::NUMPADPLUS, "#+"},
      {Key::NUMPADMINUS, "#-"},
      {Key::NUMPADPERIOD, "#."},
      {Key::SEMICOLON, ";"},
      {Key::COMMA, ","},
      {Key::PERIOD, "."},
      {Key::GRAVEACCENT, "`"},
      {Key::LBRACKET, "["},
      {Key::RBRACKET, "]"},
      {Key::QUOTE, "'"},
      {Key::PRINTSCREEN, "PrtScrn"},
      // Everything else: the engine's name in capitalised words.
      {Key::ESCAPE, "Escape"},
      {Key::SCROLL_LOCK, "Scroll Lock"},
      {Key::NUMPADSLASH, "Numpadslash"},
      {Key::F1, "F1"},
      {Key::MENU, "Menu"},
      {Key::ANY, "Any"},
      {Key::A, "A"},
      {Key::PLUS, "Plus"},
      {Key::MINUS, "Minus"},
      {Key::SLASH, "Slash"},
      {300, "---"},  // no engine name
  };
  for (const auto& [code, shown] : cases) EXPECT_EQ(InputFormatter::getKeyName(code), shown) << code;
}

class GamepadNames : public ShellGame {
 protected:
  void SetUp() override {
    ShellGame::SetUp();
    startRecording();
  }
};

TEST_F(GamepadNames, FollowTheFirstActiveModel) {
  struct Case {
    int input;
    const char *playStation, *xbox, *generic;
  };
  // Rows with three equal columns are names that do not depend on the model. An input without a
  // name, such as 23, shows "---" just as NONE does.
  const Case cases[] = {
      {Pad::NONE, "---", "---", "---"},
      {Pad::A, "X", "A", "Action Down"},
      {Pad::Y, "]", "Y", "Action Up"},
      {Pad::BACK, "Share", "Back", "Select"},
      {Pad::START, "Options", "Start", "Start"},
      {Pad::RIGHT_STICK_CLICK, "R3", "RS", "C. Click"},
      {Pad::LEFT_TRIGGER, "L2", "LT", "L. Trigger"},
      {Pad::LEFT_TRIGGER_BUTTON, "L2", "LT", "L. Trigger"},
      {Pad::RIGHT_TRIGGER_BUTTON, "R2", "RT", "R. Trigger"},
      {Pad::DPAD_LEFT, "D. Left", "D. Left", "D. Left"},
      {Pad::RIGHT_STICK_DIGITAL_DOWN, "C. Down", "C. Down", "C. Down"},
      {Pad::GUIDE, "Guide", "Guide", "Guide"},
      {Pad::LEFT_ANALOG_STICK, "Left Analog Stick", "Left Analog Stick", "Left Analog Stick"},
      {Pad::EXTRA_0, "Extra 0", "Extra 0", "Extra 0"},
      {Pad::ANY, "Any", "Any", "Any"},
      {23, "---", "---", "---"},
  };
  // No gamepad: generic names.
  for (const Case& c : cases) EXPECT_EQ(InputFormatter::getGamepadName(c.input), c.generic) << c.input;

  // The first slot decides, whatever model the second pad is.
  plug(7, Model::PS4);
  plug(8, Model::XINPUT);
  step();
  for (const Case& c : cases) EXPECT_EQ(InputFormatter::getGamepadName(c.input), c.playStation) << c.input;
  // Removing pad 7 leaves the Xbox pad as the first active one, so the names change without a new
  // pad.
  push(lime::app::InputEvent::Type::GamepadRemoved, 0, 7);
  step();
  for (const Case& c : cases) EXPECT_EQ(InputFormatter::getGamepadName(c.input), c.xbox) << c.input;
  // Pad 9 is plugged in last but still decides the names, while pad 8 stays connected. Its model
  // is neither PlayStation nor Xbox, so the generic column applies.
  plug(9, Model::SWITCH_PRO);
  step();
  for (const Case& c : cases) EXPECT_EQ(InputFormatter::getGamepadName(c.input), c.generic) << c.input;
}

}  // namespace
