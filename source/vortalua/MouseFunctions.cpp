/*
 * Gives scripts functions that poll the mouse and parse colours. The button queries share one
 * lookup that picks the button from the first argument. The two pointer queries resolve a camera
 * name first, so one pointer position can read differently per camera. The colour functions all
 * end in one parser.
 */
#include "vortalua/MouseFunctions.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/util/FlxColor.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using runtime::Dynamic;

namespace {

// "middle" and "right" name those buttons; every other name (exactly compared) the left.
const flixel::input::FlxInput& button(const LuaArgs& a) {
  auto& mouse = *flixel::FlxG::mouse;
  const std::string name = a.text(0);
  return name == "middle" ? mouse.middle() : name == "right" ? mouse.right() : mouse.left();
}

// Null, not some default colour, comes back for a text that doesn't parse, so a script can tell a
// bad text from a real colour.
Dynamic color(const std::string& text) {
  auto parsed = flixel::util::FlxColor::fromString(text);
  return parsed ? Dynamic(*parsed) : Dynamic();
}

}  // namespace

void MouseFunctions::implement(FunctionTable& table) {
  // One parser under three names; getColorFromHex differs by putting a # in front, so FF0000 is
  // parsed as #FF0000.
  auto fromText = [](const LuaArgs& a) { return color(a.text(0)); };
  table.global("mouseClicked", "button: text = \"left\"",
               [](const LuaArgs& a) { return Dynamic(button(a).justPressed()); })
      .global("mousePressed", "button: text = \"left\"", [](const LuaArgs& a) { return Dynamic(button(a).pressed()); })
      .global("mouseReleased", "button: text = \"left\"",
              [](const LuaArgs& a) { return Dynamic(button(a).justReleased()); })
      .global(
          "getMouseX", "camera: text = \"camGame\"",
          [](const LuaArgs& a) { return Dynamic(flixel::FlxG::mouse->worldX(LuaUtils::cameraFromString(a.text(0)))); })
      .global(
          "getMouseY", "camera: text = \"camGame\"",
          [](const LuaArgs& a) { return Dynamic(flixel::FlxG::mouse->worldY(LuaUtils::cameraFromString(a.text(0)))); })
      .global("FlxColor", "text: text", fromText)
      .global("getColorFromName", "text: text", fromText)
      .global("getColorFromString", "text: text", fromText)
      .global("getColorFromHex", "hex: text", [](const LuaArgs& a) { return color("#" + a.text(0)); });
}

}  // namespace vortalua
