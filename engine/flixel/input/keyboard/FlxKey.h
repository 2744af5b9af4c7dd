#pragma once
// The engine's key codes and their names: A..Z are 65..90, ZERO..NINE 48..57, the arrows
// 37..40, NONE -1 (never pressed) and ANY -2. Platform backends report these codes.
#include <optional>
#include <string>
#include <string_view>

namespace flixel::input::keyboard {

class FlxKey {
 public:
  static constexpr int ANY = -2, NONE = -1;
  static constexpr int A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75, L = 76,
                       M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86, W = 87, X = 88,
                       Y = 89, Z = 90;
  static constexpr int ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53, SIX = 54, SEVEN = 55,
                       EIGHT = 56, NINE = 57;
  static constexpr int PAGEUP = 33, PAGEDOWN = 34, HOME = 36, END = 35, INSERT = 45, ESCAPE = 27, MINUS = 189,
                       PLUS = 187, DELETE = 46, BACKSPACE = 8, LBRACKET = 219, RBRACKET = 221, BACKSLASH = 220,
                       CAPSLOCK = 20, SCROLL_LOCK = 145, NUMLOCK = 144, SEMICOLON = 186, QUOTE = 222, ENTER = 13,
                       SHIFT = 16, COMMA = 188, PERIOD = 190, SLASH = 191, GRAVEACCENT = 192, CONTROL = 17, ALT = 18,
                       SPACE = 32, UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39, TAB = 9, WINDOWS = 15, MENU = 302,
                       PRINTSCREEN = 301, BREAK = 19;
  static constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                       F10 = 121, F11 = 122, F12 = 123;
  static constexpr int NUMPADZERO = 96, NUMPADONE = 97, NUMPADTWO = 98, NUMPADTHREE = 99, NUMPADFOUR = 100,
                       NUMPADFIVE = 101, NUMPADSIX = 102, NUMPADSEVEN = 103, NUMPADEIGHT = 104, NUMPADNINE = 105,
                       NUMPADMINUS = 109, NUMPADPLUS = 107, NUMPADPERIOD = 110, NUMPADMULTIPLY = 106, NUMPADSLASH = 111;
  // Codes fit below this bound.
  static constexpr int CODE_LIMIT = 512;

  // The code of a name (any case); NONE for an unknown name.
  static int fromString(std::string_view name);
  // The code of an exact (upper-case) name; nothing for any other text.
  static std::optional<int> byExactName(std::string_view name);
  // The name of a code ("LEFT"); "" for a code without a name.
  static std::string toString(int code);
};

}  // namespace flixel::input::keyboard
