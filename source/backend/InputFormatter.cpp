/*
 * Turns key and gamepad codes into short readable labels. A code is first looked up in a table of
 * special labels; one not listed gets the engine's own name, recased into words. Gamepad labels
 * also depend on the model of the first active gamepad, read at each lookup that finds a listed
 * code, so the same code can be labelled differently once another gamepad takes over. The tables
 * are built on first use and stay unchanged after that.
 */
#include "backend/InputFormatter.h"

#include <cctype>
#include <unordered_map>

#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadModel.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringTools.h"

namespace backend {

namespace {

using Key = flixel::input::keyboard::FlxKey;
using Pad = flixel::input::gamepad::FlxGamepadInputID;
using Model = flixel::input::gamepad::FlxGamepadModel;

// An engine name in capitalised words ("SCROLL_LOCK" shows as "Scroll Lock"); a code
// without a name shows as "---".
std::string defaultName(const std::string& engineName) {
  const std::string lower = runtime::StringTools::lower(engineName);
  // The text "null" counts as no name, tested on the lowercased copy so its case does not matter;
  // otherwise it would show as "Null".
  if (engineName.empty() || lower == "null") return "---";
  std::string out;
  bool wordStart = true;
  for (char c : lower) {
    if (c == '_') {
      out += ' ';
      wordStart = true;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for most negative values,
    // which a plain char can hold for bytes outside ASCII.
    out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return out;
}

const std::unordered_map<int, std::string>& keyNames() {
  static const std::unordered_map<int, std::string> names = [] {
    std::unordered_map<int, std::string> n = {
        {Key::NONE, "---"},      {Key::BACKSPACE, "BckSpc"}, {Key::CONTROL, "Ctrl"},       {Key::ALT, "Alt"},
        {Key::CAPSLOCK, "Caps"}, {Key::PAGEUP, "PgUp"},      {Key::PAGEDOWN, "PgDown"},    {Key::NUMPADMULTIPLY, "#*"},
        {Key::NUMPADPLUS, "#+"}, {Key::NUMPADMINUS, "#-"},   {Key::NUMPADPERIOD, "#."},    {Key::SEMICOLON, ";"},
        {Key::COMMA, ","},       {Key::PERIOD, "."},         {Key::GRAVEACCENT, "`"},      {Key::LBRACKET, "["},
        {Key::RBRACKET, "]"},    {Key::QUOTE, "'"},          {Key::PRINTSCREEN, "PrtScrn"}};
    // Counts on the ten digit codes following each other from ZERO and from NUMPADZERO: d = 7
    // labels ZERO + 7 as "7" and NUMPADZERO + 7 as "#7", the "#" telling the number pad apart.
    for (int d = 0; d <= 9; ++d) {
      n[Key::ZERO + d] = std::to_string(d);
      n[Key::NUMPADZERO + d] = "#" + std::to_string(d);
    }
    return n;
  }();
  return names;
}

struct PadNames {
  const char* playStation;
  const char* xbox;
  const char* generic;
};

// Each trigger is listed under two codes with the same labels, so both show alike. A code missing
// here has no per-model labels and falls back to its engine name.
const std::unordered_map<int, PadNames>& padNames() {
  static const std::unordered_map<int, PadNames> names = {
      {Pad::NONE, {"---", "---", "---"}},
      {Pad::A, {"X", "A", "Action Down"}},
      {Pad::B, {"O", "B", "Action Right"}},
      {Pad::X, {"[", "X", "Action Left"}},
      {Pad::Y, {"]", "Y", "Action Up"}},
      {Pad::LEFT_SHOULDER, {"L1", "LB", "L. Bumper"}},
      {Pad::RIGHT_SHOULDER, {"R1", "RB", "R. Bumper"}},
      {Pad::BACK, {"Share", "Back", "Select"}},
      {Pad::START, {"Options", "Start", "Start"}},
      {Pad::LEFT_STICK_CLICK, {"L3", "LS", "Analog Click"}},
      {Pad::RIGHT_STICK_CLICK, {"R3", "RS", "C. Click"}},
      {Pad::DPAD_UP, {"D. Up", "D. Up", "D. Up"}},
      {Pad::DPAD_DOWN, {"D. Down", "D. Down", "D. Down"}},
      {Pad::DPAD_LEFT, {"D. Left", "D. Left", "D. Left"}},
      {Pad::DPAD_RIGHT, {"D. Right", "D. Right", "D. Right"}},
      {Pad::LEFT_TRIGGER_BUTTON, {"L2", "LT", "L. Trigger"}},
      {Pad::LEFT_TRIGGER, {"L2", "LT", "L. Trigger"}},
      {Pad::RIGHT_TRIGGER_BUTTON, {"R2", "RT", "R. Trigger"}},
      {Pad::RIGHT_TRIGGER, {"R2", "RT", "R. Trigger"}},
      {Pad::LEFT_STICK_DIGITAL_UP, {"Up", "Up", "Up"}},
      {Pad::LEFT_STICK_DIGITAL_RIGHT, {"Right", "Right", "Right"}},
      {Pad::LEFT_STICK_DIGITAL_DOWN, {"Down", "Down", "Down"}},
      {Pad::LEFT_STICK_DIGITAL_LEFT, {"Left", "Left", "Left"}},
      {Pad::RIGHT_STICK_DIGITAL_UP, {"C. Up", "C. Up", "C. Up"}},
      {Pad::RIGHT_STICK_DIGITAL_RIGHT, {"C. Right", "C. Right", "C. Right"}},
      {Pad::RIGHT_STICK_DIGITAL_DOWN, {"C. Down", "C. Down", "C. Down"}},
      {Pad::RIGHT_STICK_DIGITAL_LEFT, {"C. Left", "C. Left", "C. Left"}},
  };
  return names;
}

// The model of the engine's first active gamepad; none counts as generic.
int activeModel() {
  // The manager may be null, or no gamepad may be active; both end as UNKNOWN, which
  // getGamepadName gives the generic label.
  auto* pad = flixel::FlxG::gamepads ? flixel::FlxG::gamepads->firstActive() : nullptr;
  return pad ? pad->model : Model::UNKNOWN;
}

}  // namespace

std::string InputFormatter::getKeyName(int key) {
  auto it = keyNames().find(key);
  // The table goes first, so CAPSLOCK shows as "Caps" and not as its recased engine name.
  return it != keyNames().end() ? it->second : defaultName(Key::toString(key));
}

std::string InputFormatter::getGamepadName(int input) {
  auto it = padNames().find(input);
  // defaultName knows no models, so an unlisted code reads the same on each gamepad.
  if (it == padNames().end()) return defaultName(Pad::toString(input));
  // Pad::A shows as "X" on a PS4 model, "A" on XINPUT and "Action Down" on the rest, including
  // when there is no gamepad.
  switch (activeModel()) {
    case Model::PS4:
      return it->second.playStation;
    case Model::XINPUT:
      return it->second.xbox;
    default:
      return it->second.generic;
  }
}

}  // namespace backend

VORTA_REGISTER(backend::InputFormatter, "backend.InputFormatter", runtime::Object) {
  using backend::InputFormatter;
  b.ctor<>()
      .staticMethod("getKeyName", &InputFormatter::getKeyName)
      .staticMethod("getGamepadName", &InputFormatter::getGamepadName);
}
