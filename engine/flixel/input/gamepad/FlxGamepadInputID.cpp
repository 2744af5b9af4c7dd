/*
 * Maps input names to ids and back through one table, which also supplies the constants that
 * scripts see. The lookups scan it from the top and differ in strictness and in what a miss gives:
 * NONE, nullopt or an empty string. A new id needs a row here and a constant in the class, and
 * must stay below ID_LIMIT, which sizes the pad's input array.
 */
#include "flixel/input/gamepad/FlxGamepadInputID.h"

#include <cctype>

#include "runtime/ClassBuilder.h"

namespace flixel::input::gamepad {

namespace {
struct Named {
  const char* name;
  int id;
};
// Each number repeats the class constant of the same name, so the two must change together. Names
// and ids occur once each, so the first match is the only one.
const Named kInputs[] = {
    {"ANY", -2},
    {"NONE", -1},
    {"A", 0},
    {"B", 1},
    {"X", 2},
    {"Y", 3},
    {"LEFT_SHOULDER", 4},
    {"RIGHT_SHOULDER", 5},
    {"BACK", 6},
    {"START", 7},
    {"LEFT_STICK_CLICK", 8},
    {"RIGHT_STICK_CLICK", 9},
    {"GUIDE", 10},
    {"DPAD_UP", 11},
    {"DPAD_DOWN", 12},
    {"DPAD_LEFT", 13},
    {"DPAD_RIGHT", 14},
    {"LEFT_TRIGGER_BUTTON", 15},
    {"RIGHT_TRIGGER_BUTTON", 16},
    {"LEFT_TRIGGER", 17},
    {"RIGHT_TRIGGER", 18},
    {"LEFT_ANALOG_STICK", 19},
    {"RIGHT_ANALOG_STICK", 20},
    {"DPAD", 21},
    {"TILT_PITCH", 26},
    {"TILT_ROLL", 27},
    {"POINTER_X", 28},
    {"POINTER_Y", 29},
    {"EXTRA_0", 30},
    {"EXTRA_1", 31},
    {"EXTRA_2", 32},
    {"EXTRA_3", 33},
    {"LEFT_STICK_DIGITAL_UP", 34},
    {"LEFT_STICK_DIGITAL_RIGHT", 35},
    {"LEFT_STICK_DIGITAL_DOWN", 36},
    {"LEFT_STICK_DIGITAL_LEFT", 37},
    {"RIGHT_STICK_DIGITAL_UP", 38},
    {"RIGHT_STICK_DIGITAL_RIGHT", 39},
    {"RIGHT_STICK_DIGITAL_DOWN", 40},
    {"RIGHT_STICK_DIGITAL_LEFT", 41},
};
}  // namespace

int FlxGamepadInputID::fromString(std::string_view name) {
  std::string upper(name);
  // toupper is defined only for unsigned char values and EOF, and a plain char may be negative,
  // hence the inner cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& i : kInputs)
    if (upper == i.name) return i.id;
  return NONE;
}

// A miss can't be NONE, because "NONE" is itself a name in the table and gives -1.
std::optional<int> FlxGamepadInputID::byExactName(std::string_view name) {
  for (const auto& i : kInputs)
    if (name == i.name) return i.id;
  return std::nullopt;
}

std::string FlxGamepadInputID::toString(int id) {
  for (const auto& i : kInputs)
    if (i.id == id) return i.name;
  return {};
}

}  // namespace flixel::input::gamepad

VORTA_REGISTER_STATIC(flixel::input::gamepad::FlxGamepadInputID, "flixel.input.gamepad.FlxGamepadInputID") {
  using flixel::input::gamepad::FlxGamepadInputID;
  for (const auto& i : flixel::input::gamepad::kInputs) b.constant(i.name, runtime::Dynamic(i.id));
  b.staticMethod("fromString", [](const std::string& s) {
     return FlxGamepadInputID::fromString(s);
   }).staticMethod("toString", [](int id) { return FlxGamepadInputID::toString(id); });
}
