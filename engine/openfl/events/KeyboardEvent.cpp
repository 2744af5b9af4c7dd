/*
 * Translates SDL key codes into the Flash key code, character and location that a keyboard event
 * carries. The three lookups are independent and take the same platform code, so Stage can call
 * them side by side while building one event. Keys with a character use that character as their
 * code, and the others use a scancode with a marker bit, which is why both forms appear in the
 * table.
 */
#include "openfl/events/KeyboardEvent.h"

#include <unordered_map>

#include "runtime/ClassBuilder.h"

namespace openfl::events {

namespace {

// SDL marks keys without a character with this bit and their scancode.
constexpr int kScancodeBit = 1 << 30;
// For example, the right arrow has scancode 79, so its key code is 1073741824 + 79 = 1073741903.
constexpr int sc(int scancode) { return scancode | kScancodeBit; }

// The table is built once, on the first call, and is constant afterwards.
const std::unordered_map<int, int>& platformToFlash() {
  static const std::unordered_map<int, int> table = [] {
    std::unordered_map<int, int> t = {
        {8, 8},        {9, 9},        {13, 13},      {27, 27},      {32, 32},      {39, 222},
        {44, 188},     {45, 189},     {46, 190},     {47, 191},     {59, 186},     {61, 187},
        {91, 219},     {92, 220},     {93, 221},     {96, 192},     {127, 46},     {sc(57), 20},  // caps lock
        {sc(71), 145}, {sc(72), 19},  {sc(73), 45},  {sc(74), 36},  {sc(75), 33},  {sc(77), 35},
        {sc(78), 34},  {sc(79), 39},  {sc(80), 37},  {sc(81), 40},  {sc(82), 38},  // arrows
        {sc(83), 144}, {sc(84), 111}, {sc(85), 106}, {sc(86), 109}, {sc(87), 107}, {sc(88), 13},
        {sc(98), 96},  {sc(99), 110},                                // numpad 0 and .
        {sc(224), 17}, {sc(225), 16}, {sc(226), 18}, {sc(227), 15},  // left modifiers
        {sc(228), 17}, {sc(229), 16}, {sc(230), 18}, {sc(231), 15},  // right modifiers
    };
    for (int c = '0'; c <= '9'; ++c) t[c] = c;
    // SDL reports letters in lower case while Flash codes are the capitals: 'a' is 97 and maps to
    // 97 - 97 + 65 = 65.
    for (int c = 'a'; c <= 'z'; ++c) t[c] = c - 'a' + 'A';
    for (int i = 0; i < 12; ++i) t[sc(58 + i)] = 112 + i;  // F1..F12
    // Numpad 0 is not in this run because its scancode follows 9, so it has its own entry in the
    // table above.
    for (int i = 0; i < 9; ++i) t[sc(89 + i)] = 97 + i;    // numpad 1..9
    return t;
  }();
  return table;
}

}  // namespace

int KeyboardEvent::keyCodeFromPlatform(int platformKey) {
  // Uses find because the table is const and an unknown key must give 0 without adding an entry.
  auto it = platformToFlash().find(platformKey);
  return it == platformToFlash().end() ? 0 : it->second;
}

int KeyboardEvent::charCodeFromPlatform(int platformKey) {
  if (platformKey & kScancodeBit) {
    // Numpad 3 has scancode 91, so it gives '1' + 2 = '3'. The other numpad keys, such as the
    // operators, fall through to 0.
    if (platformKey >= sc(89) && platformKey <= sc(97)) return '1' + (platformKey - sc(89));
    if (platformKey == sc(98)) return '0';
    return 0;
  }
  // Printable codes 32 to 126 are their own character, so the A key gives 97 here but 65 as a key
  // code. Tab and Enter pass through, while Backspace, Escape and Delete give 0.
  return platformKey >= 32 && platformKey < 127 ? platformKey
                                                : (platformKey == 13 || platformKey == 9 ? platformKey : 0);
}

int KeyboardEvent::locationFromPlatform(int platformKey) {
  // The marker bit is the same in both bounds, so comparing the combined codes compares the
  // scancodes. The range runs from Num Lock to the numpad's decimal point.
  if (platformKey >= sc(83) && platformKey <= sc(99)) return 3;
  if (platformKey >= sc(224) && platformKey <= sc(227)) return 1;
  if (platformKey >= sc(228) && platformKey <= sc(231)) return 2;
  return 0;
}

runtime::Ref<Event> KeyboardEvent::clone() const {
  auto copy = runtime::make<KeyboardEvent>(type, bubbles, cancelable, charCode, keyCode, keyLocation, ctrlKey, altKey,
                                           shiftKey);
  // The constructor takes no timestamp, so it has to be copied by hand or the clone would report
  // 0.
  copy->timestamp = timestamp;
  return copy;
}

}  // namespace openfl::events

VORTA_REGISTER(openfl::events::KeyboardEvent, "openfl.events.KeyboardEvent", openfl::events::Event) {
  using openfl::events::KeyboardEvent;
  using runtime::arg;
  // bubbles defaults to true here, unlike in the base Event, so a script that leaves it out gets a
  // bubbling key event.
  b.ctor<std::string, bool, bool, int, int, int, bool, bool, bool>(
       arg("type"), arg("bubbles") = true, arg("cancelable") = false, arg("charCodeValue") = 0, arg("keyCodeValue") = 0,
       arg("keyLocationValue") = 0, arg("ctrlKeyValue") = false, arg("altKeyValue") = false,
       arg("shiftKeyValue") = false)
      .field("charCode", &KeyboardEvent::charCode)
      .field("keyCode", &KeyboardEvent::keyCode)
      .field("keyLocation", &KeyboardEvent::keyLocation)
      .field("ctrlKey", &KeyboardEvent::ctrlKey)
      .field("altKey", &KeyboardEvent::altKey)
      .field("shiftKey", &KeyboardEvent::shiftKey)
      .constant("KEY_DOWN", KeyboardEvent::KEY_DOWN)
      .constant("KEY_UP", KeyboardEvent::KEY_UP);
}
