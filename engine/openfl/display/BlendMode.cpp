/*
 * Turns blend modes into names and back through one table, kNames, whose index is the mode's
 * number. Names are matched in lower case, and unknown input falls back to normal. Scripts see the
 * modes as plain integers.
 */
#include "openfl/display/BlendMode.h"

#include <array>
#include <cctype>

#include "runtime/ClassBuilder.h"
#include "runtime/StringTools.h"

namespace openfl::display {

namespace {
// The order must follow the enum's values, since indexes are cast straight to BlendMode:
// "multiply" at index 9 is BlendMode(9).
constexpr std::array<const char*, 15> kNames = {"add",       "alpha",   "darken", "difference", "erase",
                                                "hardlight", "invert",  "layer",  "lighten",    "multiply",
                                                "normal",    "overlay", "screen", "shader",     "subtract"};
}

BlendMode BlendModes::fromString(std::string_view name) {
  const std::string lower = runtime::StringTools::lower(name);
  for (size_t i = 0; i < kNames.size(); ++i)
    if (lower == kNames[i]) return BlendMode(i);
  return BlendMode::NORMAL;
}

std::string BlendModes::toString(BlendMode mode) {
  size_t i = size_t(mode);
  return i < kNames.size() ? kNames[i] : "normal";
}

BlendMode BlendModes::fromDynamic(const runtime::Dynamic& v) {
  if (v.isString()) return fromString(v.toString());
  // Accepts the integers that the script constants hold; the range test keeps the cast within
  // kNames.
  if (v.isNumber()) {
    int i = v.toInt();
    if (i >= 0 && i < int(kNames.size())) return BlendMode(i);
  }
  return BlendMode::NORMAL;
}

}  // namespace openfl::display

VORTA_REGISTER_STATIC(openfl::display::BlendModes, "openfl.display.BlendMode") {
  using openfl::display::BlendMode;
  using openfl::display::BlendModes;
  for (int i = 0; i <= int(BlendMode::SUBTRACT); ++i) {
    std::string n = BlendModes::toString(BlendMode(i));
    // toupper needs an unsigned char value, as a negative char is undefined there. "multiply"
    // becomes the constant MULTIPLY with value 9.
    for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
    b.constant(n.c_str(), runtime::Dynamic(i));
  }
  b.staticMethod("fromString", [](const std::string& s) {
     return int(BlendModes::fromString(s));
   }).staticMethod("toString", [](int i) { return BlendModes::toString(BlendMode(i)); });
}
