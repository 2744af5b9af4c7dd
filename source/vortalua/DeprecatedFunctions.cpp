/*
 * Registers retired script function names on a Lua script's function table, each with a working
 * body. All but the two music fades are wrapped by old, which traces the deprecation warning and
 * then runs the body. The sprite functions share scriptSprite to look a tag up among the play
 * state's modchart sprites, and the two property functions share holderOf to walk dotted paths. A
 * missing sprite is not an error: it gives nil, or false from the functions that report success.
 */
#include "vortalua/DeprecatedFunctions.h"

#include <algorithm>

#include "backend/CoolUtil.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/Character.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"
#include "runtime/StringMethods.h"
#include "runtime/StringTools.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"
#include "vortalua/ModchartSprite.h"

namespace vortalua {

using runtime::Dynamic;
using states::PlayState;

namespace {

// The end text lets the music fades close their message with a full stop; the others leave it
// empty. The deprecated flag marks the trace, so a script that has set luaDeprecatedWarnings to
// false does not get it.
void warn(const char* function, const char* replacement, const char* end = "") {
  BopkinLua::luaTrace(std::string(function) + " is deprecated! Use " + replacement + " instead" + end,
                      {.deprecated = true});
}

// A deprecated function: its warning, then its old work.
FunctionTable::Body old(const char* function, const char* replacement, FunctionTable::Body work) {
  // The lambda keeps both raw name pointers long after this call returns, so they must be string
  // literals or live as long as the table entry. The work is moved in and owned by the lambda. The
  // warning is issued on each call, even when the work then finds no sprite.
  return [function, replacement, work = std::move(work)](const LuaArgs& a) {
    warn(function, replacement);
    return work(a);
  };
}

// Null when the tag is unknown or holds something other than a ModchartSprite, so callers must
// test the result.
ModchartSprite* scriptSprite(const std::string& tag) {
  return LuaUtils::game().modchartSprites->get(Dynamic(tag)).as<ModchartSprite>();
}

std::vector<int> indices(const std::string& text) {
  std::vector<int> out;
  // A piece that does not parse becomes 0 instead of being dropped, so later frames keep their
  // place: "0,x,2" gives 0, 0, 2.
  for (const runtime::String& piece : runtime::stringSplit(runtime::StringTools::trim(runtime::String(text)), ","))
    out.push_back(runtime::Std::parseInt(piece.view()).value_or(0));
  return out;
}

// Plays the first animation a sprite gets, as a fresh sprite shows something at once.
void playIfIdle(ModchartSprite& sprite, const std::string& name) {
  // An animation that is already current is left alone, so adding a second one does not interrupt
  // the first.
  if (!sprite.animation->curAnim()) sprite.playAnim(name, true);
}

// The holder of a dotted member path's last part, read member by member from the sprite.
Dynamic holderOf(ModchartSprite& sprite, const std::vector<std::string>& parts) {
  Dynamic value(static_cast<runtime::Object*>(&sprite));
  // Stops one part short, leaving the last name to the caller: for "scale.x" it returns the scale
  // object, and for "alpha" the sprite itself. A missing field or a value that is no object turns
  // the value null, and it stays null for the remaining parts.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    runtime::Object* o = value.asObject();
    value = o && o->hasField(parts[i]) ? o->getField(parts[i]) : Dynamic();
  }
  return value;
}

// Throws when there is no music, so the fades can use the reference without a test. The script
// gets a callback error, and since the fades call this first, their deprecation warning is then
// not reached.
flixel::sound::FlxSound& music(const char* function) {
  auto& current = flixel::FlxG::sound->music;
  if (!current) throw runtime::ScriptError(std::string(function) + ": there is no music playing");
  return *current;
}

}  // namespace

void DeprecatedFunctions::implement(FunctionTable& table) {
  table
      .global("addAnimationByIndicesLoop", "object: text, name: text, prefix: text, indices: text, fps: integer = 24",
              old("addAnimationByIndicesLoop", "addAnimationByIndices",
                  [](const LuaArgs& a) {
                    // The final true asks for a looping animation. The indices go to the helper as
                    // the script gave them, without passing through the indices function above.
                    return Dynamic(LuaUtils::addAnimByIndices(a.text(0), a.text(1), a.text(2), a.textValue(3),
                                                              a.integer(4), true));
                  }))
      .global("objectPlayAnimation", "object: text, name: text, forced: flag = false, frame: integer = 0",
              old("objectPlayAnimation", "playAnim",
                                         [](const LuaArgs& a) {
                                           const std::string name = a.text(0);
                                           auto* sprite =
                                               LuaUtils::game().getLuaObject(name, false).as<flixel::FlxSprite>();
                                           // The script's own objects come first. If they hold no
                                           // FlxSprite under this name, the field of that name on
                                           // the target instance is tried, so sprites belonging to
                                           // the state can be played too. The second if hangs on
                                           // the first and runs only after that failed lookup.
                                           if (!sprite)
                                             if (runtime::Object* target = LuaUtils::getTargetInstance().asObject())
                                               sprite = target->getField(name).as<flixel::FlxSprite>();
                                           if (!sprite) return Dynamic(false);
                                           // The fixed false is flixel's reversed argument, so the
                                           // animation runs forwards from the given frame.
                                           sprite->animation->play(a.text(1), a.flag(2), false, a.integer(3));
                                           return Dynamic(true);
                                         }))
      .global("characterPlayAnim", "character: text, name: text, forced: flag = false",
              old("characterPlayAnim", "playAnim",
                                       [](const LuaArgs& a) {
                                         PlayState& p = LuaUtils::game();
                                         std::string who = a.text(0);
                                         // Lowercasing makes "GF" and "gf" the same character; the
                                         // unsigned char parameter keeps std::tolower defined for
                                         // bytes above 127.
                                         std::transform(who.begin(), who.end(), who.begin(),
                                                        [](unsigned char c) { return std::tolower(c); });
                                         // Any name other than dad, gf or girlfriend selects the
                                         // boyfriend, misspellings included. The chosen pointer
                                         // may be null, which the test below covers.
                                         objects::Character* character = who == "dad" ? p.dad.get()
                                                                         : who == "gf" || who == "girlfriend"
                                                                             ? p.gf.get()
                                                                             : p.boyfriend.get();
                                         const std::string anim = a.text(1);
                                         // The offsets map doubles as the list of animations the
                                         // character may play here; a name without an entry is
                                         // skipped with no message.
                                         if (character && character->animOffsets->exists(Dynamic(anim)))
                                           character->playAnim(anim, a.flag(2));
                                         return Dynamic();
                                       }))
      .global("luaSpriteMakeGraphic", "tag: text, width: integer, height: integer, color: text",
              old("luaSpriteMakeGraphic", "makeGraphic",
                                          [](const LuaArgs& a) {
                                            if (auto* s = scriptSprite(a.text(0)))
                                              s->makeGraphic(a.integer(1), a.integer(2),
                                                             int(backend::CoolUtil::colorFromString(a.text(3))));
                                            return Dynamic();
                                          }))
      .global("luaSpriteAddAnimationByPrefix", "tag: text, name: text, prefix: text, fps: integer = 24, loop: flag = true",
              old("luaSpriteAddAnimationByPrefix", "addAnimationByPrefix",
                                                   [](const LuaArgs& a) {
                                                     if (auto* s = scriptSprite(a.text(0))) {
                                                       s->animation->addByPrefix(a.text(1), a.text(2), a.integer(3),
                                                                                 a.flag(4));
                                                       // Has to follow the add, since the animation must
                                                       // exist before it can be played.
                                                       playIfIdle(*s, a.text(1));
                                                     }
                                                     return Dynamic();
                                                   }))
      .global("luaSpriteAddAnimationByIndices", "tag: text, name: text, prefix: text, indices: text, fps: integer = 24",
              old("luaSpriteAddAnimationByIndices", "addAnimationByIndices",
                  [](const LuaArgs& a) {
                    if (auto* s = scriptSprite(a.text(0))) {
                      // The final false turns looping off, so the indices "0,1" play through once;
                      // compare addAnimationByIndicesLoop, which passes true.
                      s->animation->addByIndices(a.text(1), a.text(2), indices(a.text(3)), "", a.integer(4), false);
                      playIfIdle(*s, a.text(1));
                    }
                    return Dynamic();
                  }))
      .global("luaSpritePlayAnimation", "tag: text, name: text, forced: flag = false",
              old("luaSpritePlayAnimation", "playAnim",
                                            [](const LuaArgs& a) {
                                              // Goes straight to the animation controller, not
                                              // through the sprite's playAnim as playIfIdle does.
                                              if (auto* s = scriptSprite(a.text(0)))
                                                s->animation->play(a.text(1), a.flag(2));
                                              return Dynamic();
                                            }))
      .global("setLuaSpriteCamera", "tag: text, camera: text",
              old("setLuaSpriteCamera", "setObjectCamera",
                  [](const LuaArgs& a) {
                    auto* s = scriptSprite(a.text(0));
                    if (!s) {
                      // Traced without the deprecated flag, so it still shows when the script has
                      // turned deprecation warnings off.
                      BopkinLua::luaTrace("Lua sprite with tag: " + a.text(0) + " doesn't exist!");
                      return Dynamic(false);
                    }
                    // Replaces the whole camera list with a single entry, so the sprite is drawn
                    // by that camera alone. A call that leaves the camera out ends up on the game
                    // camera.
                    s->setCameras(runtime::make<runtime::Array>(std::vector<Dynamic>{
                        Dynamic(static_cast<runtime::Object*>(LuaUtils::cameraFromString(a.text(1))))}));
                    return Dynamic(true);
                  }))
      .global("setLuaSpriteScrollFactor", "tag: text, x: number, y: number",
              old("setLuaSpriteScrollFactor", "setScrollFactor",
                                              [](const LuaArgs& a) {
                                                auto* s = scriptSprite(a.text(0));
                                                if (!s) return Dynamic(false);
                                                s->scrollFactor->set(a.number(1), a.number(2));
                                                return Dynamic(true);
                                              }))
      .global("scaleLuaSprite", "tag: text, x: number, y: number", old("scaleLuaSprite", "scaleObject",
                                    [](const LuaArgs& a) {
                                      auto* s = scriptSprite(a.text(0));
                                      if (!s) return Dynamic(false);
                                      s->scale->set(a.number(1), a.number(2));
                                      // Must come after the new scale is set, because the hitbox
                                      // size is worked out from it: a frame 40 wide at scale 2
                                      // gives a width of 80.
                                      s->updateHitbox();
                                      return Dynamic(true);
                                    }))
      .global("getPropertyLuaSprite", "tag: text, path: text",
              old("getPropertyLuaSprite", "getProperty",
                  [](const LuaArgs& a) {
                    auto* s = scriptSprite(a.text(0));
                    if (!s) return Dynamic();
                    auto parts = LuaUtils::split(a.text(1));
                    runtime::Object* holder = holderOf(*s, parts).asObject();
                    // The last part is checked before it is read, so an unknown field gives nil,
                    // just like a broken path or a missing sprite; a script cannot tell these
                    // apart from the result.
                    return holder && holder->hasField(parts.back()) ? holder->getField(parts.back()) : Dynamic();
                  }))
      .global("setPropertyLuaSprite", "tag: text, path: text, value: any", old("setPropertyLuaSprite", "setProperty",
                                          [](const LuaArgs& a) {
                                            auto* s = scriptSprite(a.text(0));
                                            if (!s) {
                                              BopkinLua::luaTrace("setPropertyLuaSprite: Lua sprite with tag: " +
                                                                  a.text(0) + " doesn't exist!");
                                              return Dynamic(false);
                                            }
                                            auto parts = LuaUtils::split(a.text(1));
                                            // A path that breaks off before its last part changes
                                            // nothing and still returns true; false is kept for a
                                            // missing sprite. Unlike the getter, this does not
                                            // check that the last field exists, so the holder
                                            // decides what happens with a new name.
                                            if (runtime::Object* holder = holderOf(*s, parts).asObject())
                                              holder->setField(parts.back(), a.value(2));
                                            return Dynamic(true);
                                          }))
      // The two music functions start their fade first and warn after it.
      .global("musicFadeIn", "duration: number, from: number = 0, to: number = 1",
              [](const LuaArgs& a) {
                music("musicFadeIn").fadeIn(a.number(0), a.number(1), a.number(2));
                warn("musicFadeIn", "soundFadeIn", ".");
                return Dynamic();
              })
      .global("musicFadeOut", "duration: number, to: number = 0", [](const LuaArgs& a) {
        music("musicFadeOut").fadeOut(a.number(0), a.number(1));
        warn("musicFadeOut", "soundFadeOut", ".");
        return Dynamic();
      });
}

}  // namespace vortalua

VORTA_REGISTER_STATIC(vortalua::DeprecatedFunctions, "vortalua.DeprecatedFunctions") {
  // Registering needs a Lua script, which scripts cannot hand over: this one does nothing.
  b.staticMethod(
      "implement", [](const runtime::Dynamic&) {}, runtime::arg("funk") = nullptr);
}
