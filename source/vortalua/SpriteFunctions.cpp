/*
 * Registers the Lua functions that build, show, animate and remove sprites. A make function clears
 * the tag, creates the sprite and stores it in the play state's modchartSprites map; it is drawn
 * only after addLuaSprite puts it into a group. The picture and animation functions reach objects
 * through LuaUtils, so they can also act on objects that no script made. Animations are driven
 * through script-style member access, which lets one function serve objects with and without a
 * playAnim of their own.
 */
#include "vortalua/SpriteFunctions.h"

#include <algorithm>

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "runtime/Array.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptMemory.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"
#include "vortalua/ModchartSprite.h"

namespace vortalua {

using runtime::Dynamic;
using states::PlayState;

namespace {

// Graphics larger than this are refused by every graphics card the game runs on.
constexpr int kMaxTextureSize = 8192;

// Takes a copy and returns it without dots, so 'my.top' becomes 'mytop'. The make functions store
// under this form, while the other functions look tags up as given.
std::string withoutDots(std::string tag) {
  tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
  return tag;
}

// Ends whatever sprite held the tag before the new one is made, and hands the cleaned tag back
// through the reference so that the caller stores under the same key. The caller must still put
// the sprite into the map.
runtime::Ref<ModchartSprite> makeSprite(const LuaArgs& a, std::string& tag) {
  tag = withoutDots(a.text(0));
  LuaUtils::resetSpriteTag(tag);
  return runtime::make<ModchartSprite>(a.number(2), a.number(3));
}

// Gives false for a null value too, so callers need no null check of their own before asking.
bool hasMember(const Dynamic& object, const char* name) {
  runtime::Object* o = object.asObject();
  return o && o->hasField(name);
}

// After an animation is added to an object that plays nothing yet, it starts at once.
void playFirst(const Dynamic& object, const Dynamic& animation, const std::string& name, bool ownPlay) {
  // A current animation means something was already started, and adding another must not interrupt
  // it.
  if (!animation.get("curAnim").isNull()) return;
  // The second argument forces the animation to start from its beginning.
  Dynamic args[2] = {Dynamic(name), Dynamic(true)};
  // The object's own playAnim is preferred when allowed, since it can apply offsets registered
  // earlier: after addOffset('m', 'idle', -20, 10), adding 'idle' by prefix starts it with the
  // offset at -20, 10.
  if (ownPlay && hasMember(object, "playAnim"))
    object.call("playAnim", runtime::Args(args, 2));
  else
    animation.call("play", runtime::Args(args, 2));
}

}  // namespace

void SpriteFunctions::implement(FunctionTable& table) {
  table
      .global("makeLuaSprite", "tag: text, image: text = \"\", x: number = 0, y: number = 0",
              [](const LuaArgs& a) {
                // Asked before makeSprite, because that call already ends the old sprite; after a
                // refusal the old one is still in place. The name is passed without dots so that
                // it matches the key in the map.
                if (!BopkinLua::mayMake(*LuaUtils::game().modchartSprites, withoutDots(a.text(0)), "makeLuaSprite"))
                  return Dynamic();
                std::string tag;
                auto sprite = makeSprite(a, tag);
                const std::string image = a.text(1);
                // With no image the sprite starts without a loaded picture, and the script can
                // give it one later with makeGraphic or loadGraphic.
                if (!image.empty()) sprite->loadGraphic(backend::Paths::image(image));
                LuaUtils::game().modchartSprites->set(Dynamic(tag), Dynamic(sprite));
                // The prefix keeps a sprite apart from a text of the same tag, which makeLuaText
                // stores under "text:".
                runtime::ScriptMemory::storeObject("sprite:" + tag);
                return Dynamic();
              })
      .global(
          "makeAnimatedLuaSprite", "tag: text, image: text, x: number = 0, y: number = 0, sheetType: text = \"sparrow\"",
          [](const LuaArgs& a) {
            if (!BopkinLua::mayMake(*LuaUtils::game().modchartSprites, withoutDots(a.text(0)), "makeAnimatedLuaSprite"))
              return Dynamic();
            std::string tag;
            auto sprite = makeSprite(a, tag);
            // Frames are loaded before the sprite enters the map; the sheet type chooses how they
            // are read and is "sparrow" when left out.
            LuaUtils::loadFrames(sprite.get(), a.text(1), a.text(4));
            LuaUtils::game().modchartSprites->set(Dynamic(tag), Dynamic(sprite));
            runtime::ScriptMemory::storeObject("sprite:" + tag);
            return Dynamic();
          })
      .global("makeGraphic", "object: text, width: integer = 256, height: integer = 256, color: text = \"FFFFFF\"",
              [](const LuaArgs& a) {
                auto* sprite = LuaUtils::getObjectDirectly(a.text(0), false).as<flixel::FlxSprite>();
                if (!sprite) return Dynamic();
                // Both sides are held between 1 and the texture limit: a width of 0 becomes 1 and
                // a height of 100000 becomes 8192.
                const int width = std::clamp(a.integer(1), 1, kMaxTextureSize);
                const int height = std::clamp(a.integer(2), 1, kMaxTextureSize);
                sprite->makeGraphic(width, height, int(backend::CoolUtil::colorFromString(a.text(3))));
                return Dynamic();
              })
      .global("loadGraphic", "object: text, image: text, frameWidth: integer = 0, frameHeight: integer = 0",
              [](const LuaArgs& a) {
                auto* sprite = LuaUtils::getObjectByPath(a.text(0)).as<flixel::FlxSprite>();
                const std::string image = a.text(1);
                if (!sprite || image.empty()) return Dynamic();
                // Negative frame sizes count as 0. If either size is above 0 the picture is loaded
                // as a grid of frames: 32 and 0 ask for a grid, 0 and 0 for one still picture.
                const int gridX = std::max(0, a.integer(2)), gridY = std::max(0, a.integer(3));
                sprite->loadGraphic(backend::Paths::image(image), gridX != 0 || gridY != 0, gridX, gridY);
                return Dynamic();
              })
      .global("loadFrames", "object: text, image: text, sheetType: text = \"sparrow\"",
              [](const LuaArgs& a) {
                auto* sprite = LuaUtils::getObjectByPath(a.text(0)).as<flixel::FlxSprite>();
                const std::string image = a.text(1);
                if (sprite && !image.empty()) LuaUtils::loadFrames(sprite, image, a.text(2));
                return Dynamic();
              })
      .global("addLuaSprite", "tag: text, front: flag = false",
              [](const LuaArgs& a) {
                PlayState& p = LuaUtils::game();
                // Only script sprites can be added here, by the tag without dots; an unknown tag
                // does nothing.
                auto* sprite = p.modchartSprites->get(Dynamic(a.text(0))).as<flixel::FlxSprite>();
                if (!sprite) return Dynamic();
                auto* target = LuaUtils::getTargetInstance().as<flixel::group::FlxGroup>();
                if (a.flag(1)) {
                  if (target) target->add(sprite);
                } else if (!p.isDead) {
                  // Inserting at the group's own index puts the sprite just behind the lowest
                  // characters: with the group at 5, the sprite takes 5 and the group moves to 6.
                  // If the group is not found, the index of -1 is raised to 0 and the sprite goes
                  // behind everything.
                  p.insert(std::max(0, p.indexOf(LuaUtils::getLowestCharacterGroup())), sprite);
                } else if (target) {
                  // After the player's death the sprite goes into the target instance instead,
                  // right behind its boyfriend member, or at the very back if that is not found
                  // there.
                  auto* bf = target->getField("boyfriend").as<flixel::FlxBasic>();
                  target->insert(std::max(0, target->indexOf(bf)), sprite);
                }
                return Dynamic();
              })
      .global("removeLuaSprite", "tag: text, destroy: flag = true",
              [](const LuaArgs& a) {
                PlayState& p = LuaUtils::game();
                const std::string tag = a.text(0);
                auto* sprite = p.modchartSprites->get(Dynamic(tag)).as<flixel::FlxSprite>();
                if (!sprite) return Dynamic();
                // Destroying clears the tag as well. Otherwise the sprite only leaves the target
                // instance and stays in the map, so addLuaSprite can show it again.
                if (a.flag(1)) {
                  LuaUtils::resetSpriteTag(tag);
                } else if (auto* target = LuaUtils::getTargetInstance().as<flixel::group::FlxGroup>()) {
                  // The second argument closes the gap in the member list instead of leaving an
                  // empty slot.
                  target->remove(sprite, true);
                }
                return Dynamic();
              })
      .global("luaSpriteExists", "tag: text",
              [](const LuaArgs& a) { return Dynamic(LuaUtils::game().modchartSprites->exists(Dynamic(a.text(0)))); })
      .global("luaTextExists", "tag: text",
              [](const LuaArgs& a) { return Dynamic(LuaUtils::game().modchartTexts->exists(Dynamic(a.text(0)))); })
      .global("luaSoundExists", "tag: text",
              [](const LuaArgs& a) { return Dynamic(LuaUtils::game().modchartSounds->exists(Dynamic(a.text(0)))); })
      .global(
          "addAnimationByPrefix", "object: text, name: text, prefix: text, fps: number = 24, loop: flag = true",
          [](const LuaArgs& a) {
            Dynamic object = LuaUtils::getObjectDirectly(a.text(0), false);
            // A missing object and an object without an animation member end the same way, with
            // false returned to the script.
            Dynamic animation = object.isNull() ? Dynamic() : object.get("animation");
            if (animation.isNull()) return Dynamic(false);
            const std::string name = a.text(1);
            Dynamic args[4] = {Dynamic(name), Dynamic(a.text(2)), Dynamic(a.number(3)), Dynamic(a.flag(4))};
            animation.call("addByPrefix", runtime::Args(args, 4));
            // Runs after the animation is added, since it can only be played by name once it
            // exists.
            playFirst(object, animation, name, true);
            return Dynamic(true);
          })
      .global("addAnimation", "object: text, name: text, frames: list, fps: number = 24, loop: flag = true",
              [](const LuaArgs& a) {
                Dynamic object = LuaUtils::getObjectDirectly(a.text(0), false);
                Dynamic animation = object.isNull() ? Dynamic() : object.get("animation");
                if (animation.isNull()) return Dynamic(false);
                const std::string name = a.text(1);
                auto frames = runtime::make<runtime::Array>();
                // The list's numbers are turned into whole frame indices one by one; without a
                // list the animation is added with no frames.
                if (auto* given = a.list(2))
                  for (int i = 0; i < given->length(); ++i)
                    frames->items.push_back(Dynamic(LuaValue::toInt(given->at(i).toFloat())));
                Dynamic args[4] = {Dynamic(name), Dynamic(frames), Dynamic(a.number(3)), Dynamic(a.flag(4))};
                animation.call("add", runtime::Args(args, 4));
                // False keeps this start on the animation controller even if the object has its
                // own playAnim, unlike addAnimationByPrefix.
                playFirst(object, animation, name, false);
                return Dynamic(true);
              })
      .global("addAnimationByIndices", "object: text, name: text, prefix: text, indices: any, fps: integer = 24, loop: flag = false",
              [](const LuaArgs& a) {
                // Looping is off by default here, while the other two animation functions loop
                // unless told not to.
                return Dynamic(LuaUtils::addAnimByIndices(a.text(0), a.text(1), a.text(2), a.value(3), a.integer(4),
                                                          a.flag(5)));
              })
      .global("playAnim", "object: text, name: text, forced: flag = false, reversed: flag = false, frame: integer = 0",
              [](const LuaArgs& a) {
                Dynamic object = LuaUtils::getObjectDirectly(a.text(0), false);
                Dynamic args[4] = {Dynamic(a.text(1)), Dynamic(a.flag(2)), Dynamic(a.flag(3)),
                                   Dynamic(a.integer(4))};
                // An unknown object raises a script error, where the functions that add animations
                // return false. A script can catch it with pcall.
                if (object.isNull()) throw runtime::ScriptError("Null Object Reference");
                // An object's own playAnim goes first, so that its offsets are applied; a plain
                // sprite is played through its animation controller.
                if (hasMember(object, "playAnim"))
                  object.call("playAnim", runtime::Args(args, 4));
                else
                  object.get("animation").call("play", runtime::Args(args, 4));
                return Dynamic(true);
              })
      .global("addOffset", "object: text, name: text, x: number, y: number", [](const LuaArgs& a) {
        Dynamic object = LuaUtils::getObjectDirectly(a.text(0), false);
        // Also covers an object that was not found, because hasMember gives false for null.
        if (!hasMember(object, "addOffset")) return Dynamic(false);
        Dynamic args[3] = {Dynamic(a.text(1)), Dynamic(a.number(2)), Dynamic(a.number(3))};
        object.call("addOffset", runtime::Args(args, 3));
        return Dynamic(true);
      });
}

}  // namespace vortalua
