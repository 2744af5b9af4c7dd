/*
 * Fills the function table with the script functions for characters, cameras, bars and preloading.
 * Each entry pairs a name and a parameter description, which carries types and defaults, with a
 * lambda that reads its arguments by position. The lambdas capture nothing and fetch the running
 * PlayState through LuaUtils::game() on each call that needs it, so an entry is not tied to one
 * song. Functions with no answer for the script return a null Dynamic.
 */
#include "vortalua/CharacterFunctions.h"

#include <algorithm>

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "objects/Character.h"
#include "objects/HealthBar.h"
#include "runtime/StringTools.h"
#include "states/PlayState.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using runtime::Dynamic;
using states::PlayState;

namespace {

// The group the position functions move: "dad" or "opponent", "gf" or "girlfriend",
// anything else the player.
flixel::group::FlxSpriteGroup* groupOf(const std::string& who) {
  PlayState& p = LuaUtils::game();
  // Lower-casing makes the match ignore case, so "Dad" and "DAD" both give the opponent's group.
  const std::string key = runtime::StringTools::lower(who);
  if (key == "dad" || key == "opponent") return p.dadGroup.get();
  if (key == "gf" || key == "girlfriend") return p.gfGroup.get();
  // An unknown or misspelt name is not an error: it moves the player's group. The returned pointer
  // still belongs to the PlayState.
  return p.boyfriendGroup.get();
}

// Reads argument i as colour text; the cast to int keeps the 32 bits, so an opaque colour may come
// out negative.
int colorOf(const LuaArgs& a, size_t i) { return int(backend::CoolUtil::colorFromString(a.text(i))); }

}  // namespace

void CharacterFunctions::implement(FunctionTable& table) {
  // Argument indexes in the lambdas count from 0 in the order of the description. For cameraFlash,
  // color is 1, duration 2 and force 3, so a changed description needs its indexes changed too.
  table
      .global("addCharacterToList", "name: text, type: text = \"boyfriend\"",
              [](const LuaArgs& a) {
                const std::string type = runtime::StringTools::lower(a.text(1));
                // Turns the type into a number: "dad" gives 1, "gf" or "girlfriend" gives 2, and
                // any other text gives 0, as does the default "boyfriend". "opponent" is not
                // matched here, unlike in groupOf.
                LuaUtils::game().addCharacterToList(a.text(0), type == "dad"                          ? 1
                                                               : type == "gf" || type == "girlfriend" ? 2
                                                                                                      : 0);
                return Dynamic();
              })
      .global("precacheImage", "name: text, allowGPU: flag = true",
              [](const LuaArgs& a) {
                // The returned image is dropped, since the call is made only for the loading it
                // causes.
                backend::Paths::image(a.text(0), {}, a.flag(1));
                return Dynamic();
              })
      .global("precacheSound", "name: text",
              [](const LuaArgs& a) {
                backend::Paths::sound(a.text(0));
                return Dynamic();
              })
      .global("precacheMusic", "name: text",
              [](const LuaArgs& a) {
                backend::Paths::music(a.text(0));
                return Dynamic();
              })
      .global("characterDance", "character: text",
              [](const LuaArgs& a) {
                PlayState& p = LuaUtils::game();
                const std::string who = runtime::StringTools::lower(a.text(0));
                // Picks the character itself and not its group, because dancing belongs to one
                // character while the position functions move the whole group.
                objects::Character* c = who == "dad"                         ? p.dad.get()
                                        : who == "gf" || who == "girlfriend" ? p.gf.get()
                                                                             : p.boyfriend.get();
                // A song may run without one of the characters; the call then does nothing.
                if (c) c->dance();
                return Dynamic();
              })
      .global("getCharacterX", "character: text", [](const LuaArgs& a) { return Dynamic(groupOf(a.text(0))->x); })
      .global("setCharacterX", "character: text, value: number",
              [](const LuaArgs& a) {
                // Setting the group's position carries the sprites in it along, so a character
                // keeps its own offset within the group.
                groupOf(a.text(0))->setX(a.number(1));
                return Dynamic();
              })
      .global("getCharacterY", "character: text", [](const LuaArgs& a) { return Dynamic(groupOf(a.text(0))->y); })
      .global("setCharacterY", "character: text, value: number",
              [](const LuaArgs& a) {
                groupOf(a.text(0))->setY(a.number(1));
                return Dynamic();
              })
      .global("cameraSetTarget", "target: text",
              [](const LuaArgs& a) {
                // The comparison is exact, with no lower-casing: "dad" aims at the opponent, while
                // "Dad" or any other text gives false.
                const bool isDad = a.text(0) == "dad";
                LuaUtils::game().moveCamera(isDad);
                // Tells the script which side was chosen, true for the opponent.
                return Dynamic(isDad);
              })
      .global("cameraShake", "camera: text, intensity: number, duration: number",
              [](const LuaArgs& a) {
                LuaUtils::cameraFromString(a.text(0))->shake(a.number(1), a.number(2));
                return Dynamic();
              })
      .global("cameraFlash", "camera: text, color: text, duration: number, force: flag = false",
              [](const LuaArgs& a) {
                // The empty third argument is the completion callback, which scripts cannot set
                // through this function; force is what restarts a flash already under way.
                LuaUtils::cameraFromString(a.text(0))->flash(colorOf(a, 1), a.number(2), {}, a.flag(3));
                return Dynamic();
              })
      .global("cameraFade", "camera: text, color: text, duration: number, force: flag = false",
              [](const LuaArgs& a) {
                // The false is the fade-in switch, so the picture fades out towards the colour and
                // not back from it.
                LuaUtils::cameraFromString(a.text(0))->fade(colorOf(a, 1), a.number(2), false, {}, a.flag(3));
                return Dynamic();
              })
      .global("setHealthBarColors", "left: text, right: text",
              [](const LuaArgs& a) {
                // The bar can be null, in which case the colours are ignored without an error.
                if (auto& bar = LuaUtils::game().healthBar) bar->setColors(colorOf(a, 0), colorOf(a, 1));
                return Dynamic();
              })
      .global("setTimeBarColors", "left: text, right: text", [](const LuaArgs& a) {
        if (auto& bar = LuaUtils::game().timeBar) bar->setColors(colorOf(a, 0), colorOf(a, 1));
        return Dynamic();
      });
}

}  // namespace vortalua
