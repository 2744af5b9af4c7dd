/*
 * Sets a debug line's look and drives its countdown, fade and removal; update and pushDown both
 * kill a line that has reached the bottom of the screen.
 */
#include "vortalua/DebugLuaText.h"

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"

namespace vortalua {

DebugLuaText::DebugLuaText() : FlxText(10, 10, flixel::FlxG::width - 20, "", 16) {
  setFormat(backend::Paths::font("vcr.ttf"), 16, static_cast<int>(0xFFFFFFFF), "left",
            flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  scrollFactor->set(0, 0);
  setBorderSize(1);
}

void DebugLuaText::update(double elapsed) {
  FlxText::update(elapsed);
  disableTime -= elapsed;
  // Clamping makes the alpha exactly 0 on expiry, which the equality test below relies on; with
  // 0.4 seconds left it is 0.4.
  if (disableTime < 0) disableTime = 0;
  if (disableTime < 1) setAlpha(disableTime);
  if (getAlpha() == 0 || y >= flixel::FlxG::height) kill();
}

void DebugLuaText::pushDown(double by) {
  y += by;
  if (y >= flixel::FlxG::height) kill();
}

}  // namespace vortalua

VORTA_REGISTER(vortalua::DebugLuaText, "vortalua.DebugLuaText", flixel::text::FlxText) {
  using vortalua::DebugLuaText;
  b.ctor<>().field("disableTime", &DebugLuaText::disableTime).method("update", [](DebugLuaText& t, double elapsed) {
    t.update(elapsed);
  });
}
