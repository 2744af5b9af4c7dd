/*
 * Translates between key names and the engine's numeric key codes through one fixed table, scanned
 * from the top on each call. Two lookups go from name to code: one ignores case and falls back to
 * NONE, the other wants the exact text and can answer with nothing at all. The reverse lookup
 * relies on no two entries sharing a code, so a name turned into a code and back is unchanged. The
 * script registration walks the same table, so a new entry reaches the lookups and the scripts
 * together.
 */
#include "flixel/input/keyboard/FlxKey.h"

#include <cctype>

#include "runtime/ClassBuilder.h"

namespace flixel::input::keyboard {

namespace {

// One table row; kKeys fills name from string literals, so the pointers stay valid for the whole
// run.
struct Named {
  const char* name;
  int code;
};
// Every key name, in the engine's order.
const Named kKeys[] = {
    {"ANY", FlxKey::ANY},
    {"NONE", FlxKey::NONE},
    {"A", 65},
    {"B", 66},
    {"C", 67},
    {"D", 68},
    {"E", 69},
    {"F", 70},
    {"G", 71},
    {"H", 72},
    {"I", 73},
    {"J", 74},
    {"K", 75},
    {"L", 76},
    {"M", 77},
    {"N", 78},
    {"O", 79},
    {"P", 80},
    {"Q", 81},
    {"R", 82},
    {"S", 83},
    {"T", 84},
    {"U", 85},
    {"V", 86},
    {"W", 87},
    {"X", 88},
    {"Y", 89},
    {"Z", 90},
    {"ZERO", 48},
    {"ONE", 49},
    {"TWO", 50},
    {"THREE", 51},
    {"FOUR", 52},
    {"FIVE", 53},
    {"SIX", 54},
    {"SEVEN", 55},
    {"EIGHT", 56},
    {"NINE", 57},
    {"PAGEUP", FlxKey::PAGEUP},
    {"PAGEDOWN", FlxKey::PAGEDOWN},
    {"HOME", FlxKey::HOME},
    {"END", FlxKey::END},
    {"INSERT", FlxKey::INSERT},
    {"ESCAPE", FlxKey::ESCAPE},
    {"MINUS", FlxKey::MINUS},
    {"PLUS", FlxKey::PLUS},
    {"DELETE", FlxKey::DELETE},
    {"BACKSPACE", FlxKey::BACKSPACE},
    {"LBRACKET", FlxKey::LBRACKET},
    {"RBRACKET", FlxKey::RBRACKET},
    {"BACKSLASH", FlxKey::BACKSLASH},
    {"CAPSLOCK", FlxKey::CAPSLOCK},
    {"SCROLL_LOCK", FlxKey::SCROLL_LOCK},
    {"NUMLOCK", FlxKey::NUMLOCK},
    {"SEMICOLON", FlxKey::SEMICOLON},
    {"QUOTE", FlxKey::QUOTE},
    {"ENTER", FlxKey::ENTER},
    {"SHIFT", FlxKey::SHIFT},
    {"COMMA", FlxKey::COMMA},
    {"PERIOD", FlxKey::PERIOD},
    {"SLASH", FlxKey::SLASH},
    {"GRAVEACCENT", FlxKey::GRAVEACCENT},
    {"CONTROL", FlxKey::CONTROL},
    {"ALT", FlxKey::ALT},
    {"SPACE", FlxKey::SPACE},
    {"UP", FlxKey::UP},
    {"DOWN", FlxKey::DOWN},
    {"LEFT", FlxKey::LEFT},
    {"RIGHT", FlxKey::RIGHT},
    {"TAB", FlxKey::TAB},
    {"WINDOWS", FlxKey::WINDOWS},
    {"MENU", FlxKey::MENU},
    {"PRINTSCREEN", FlxKey::PRINTSCREEN},
    {"BREAK", FlxKey::BREAK},
    {"F1", 112},
    {"F2", 113},
    {"F3", 114},
    {"F4", 115},
    {"F5", 116},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"F10", 121},
    {"F11", 122},
    {"F12", 123},
    {"NUMPADZERO", 96},
    {"NUMPADONE", 97},
    {"NUMPADTWO", 98},
    {"NUMPADTHREE", 99},
    {"NUMPADFOUR", 100},
    {"NUMPADFIVE", 101},
    {"NUMPADSIX", 102},
    {"NUMPADSEVEN", 103},
    {"NUMPADEIGHT", 104},
    {"NUMPADNINE", 105},
    {"NUMPADMINUS", 109},
    {"NUMPADPLUS", 107},
    {"NUMPADPERIOD", 110},
    {"NUMPADMULTIPLY", 106},
    {"NUMPADSLASH", 111},
};

}  // namespace

// Upper-cases a copy and compares it with the table, so "left", "Left" and "LEFT" all give 37.
// Digits go by word: "ZERO" gives 48, while "0" is unknown.
int FlxKey::fromString(std::string_view name) {
  std::string upper(name);
  // toupper is undefined for negative values other than EOF, so a byte above 127 must pass through
  // unsigned char first.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& k : kKeys)
    if (upper == k.name) return k.code;
  // The name "NONE" gives this same value; a caller that must tell it from an unknown name can use
  // byExactName.
  return NONE;
}

// Compares without folding case: "SPACE" gives 32, "space" gives nothing. The optional keeps a
// real "NONE" (-1) apart from an unknown name.
std::optional<int> FlxKey::byExactName(std::string_view name) {
  for (const auto& k : kKeys)
    if (name == k.name) return k.code;
  return std::nullopt;
}

// Takes the first entry with this code: 48 gives "ZERO" and -2 gives "ANY".
std::string FlxKey::toString(int code) {
  for (const auto& k : kKeys)
    if (k.code == code) return k.name;
  return {};
}

}  // namespace flixel::input::keyboard

VORTA_REGISTER_STATIC(flixel::input::keyboard::FlxKey, "flixel.input.keyboard.FlxKey") {
  using flixel::input::keyboard::FlxKey;
  // ANY and NONE are table entries too, so scripts get them as constants beside the real keys.
  for (const auto& k : flixel::input::keyboard::kKeys) b.constant(k.name, runtime::Dynamic(k.code));
  b.staticMethod("fromString", [](const std::string& s) {
     return FlxKey::fromString(s);
   }).staticMethod("toString", [](int code) { return FlxKey::toString(code); });
}
