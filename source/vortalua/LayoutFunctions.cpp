/*
 * Registers script-callable functions on a FunctionTable, giving each a name, a declaration of its
 * arguments and a body that receives them as LuaArgs. A body turns the text it is given into a
 * live object, by script tag, by path or by member name, then changes or measures that object and
 * returns a Dynamic to the script. The lookup order differs between functions, so the same name
 * can resolve differently from one to the next. Nothing is cached between calls: objects and the
 * current container are looked up again whenever a body runs. A name that finds nothing ends in a
 * red trace or a neutral result, except in updateHitboxFromGroup, which throws.
 */
#include "vortalua/LayoutFunctions.h"

#include <algorithm>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/util/FlxColor.h"
#include "runtime/Array.h"
#include "runtime/ScriptError.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Dynamic;
using states::PlayState;

namespace {

// A script object by tag, else the path lookup.
Dynamic tagThenPath(const std::string& name) {
  // The tag is tried first, so a script object hides whatever a path of the same text would reach.
  Dynamic found = LuaUtils::game().getLuaObject(name, true);
  return found.isNull() ? LuaUtils::getObjectByPath(name) : found;
}

// A script object by tag, else the current container's member of that name.
Dynamic tagThenMember(const std::string& name, bool texts) {
  Dynamic found = LuaUtils::game().getLuaObject(name, texts);
  if (!found.isNull()) return found;
  // The name goes to getField whole, with no splitting into path steps here. Without a target
  // object the result is a null Dynamic, which the callers see as a null pointer after their cast.
  Dynamic target = LuaUtils::getTargetInstance();
  return target.asObject() ? target.asObject()->getField(name) : Dynamic();
}

// Returns null both when nothing was found and when the object is not a sprite, with the same
// trace for either, so callers must test the result before using it.
flixel::FlxSprite* spriteOrTrace(const Dynamic& found, const std::string& message) {
  auto* sprite = found.as<flixel::FlxSprite>();
  if (!sprite) BopkinLua::luaTrace(message, {.color = FlxColor::RED});
  return sprite;
}

// Null when the current target is not a group; both order functions test for that.
flixel::group::FlxGroup* container() { return LuaUtils::getTargetInstance().as<flixel::group::FlxGroup>(); }

// Builds the body of a getter that reads one coordinate. A missing object, or one that is not a
// sprite, gives 0 without a trace.
template <class Read>
FunctionTable::Body pointOf(Read read) {
  // The reader is captured by copy because the body runs long after pointOf has returned.
  return [read](const LuaArgs& a) {
    auto* sprite = LuaUtils::getObjectByPath(a.text(0)).as<flixel::FlxSprite>();
    return Dynamic(sprite ? read(*sprite) : 0.0);
  };
}

}  // namespace

// The declaration strings supply the defaults and kinds that LuaArgs uses, so an argument's
// position and kind there must stay in step with the reads in its body. For instance, a.flag(3) in
// scaleObject relies on updateHitbox being fourth and a flag.
void LayoutFunctions::implement(FunctionTable& table) {
  table
      .global("getObjectOrder", "object: text",
              [](const LuaArgs& a) {
                auto* object = LuaUtils::getObjectByPath(a.text(0)).as<flixel::FlxBasic>();
                if (!object) {
                  BopkinLua::luaTrace("getObjectOrder: Object " + a.text(0) + " doesn't exist!",
                                      {.color = FlxColor::RED});
                  return Dynamic(-1);
                }
                // Only direct members of the container have an order. An object that exists but
                // sits in a nested group gives -1 too, without a trace.
                auto* group = container();
                return Dynamic(group ? group->indexOf(object) : -1);
              })
      .global("setObjectOrder", "object: text, position: integer",
              [](const LuaArgs& a) {
                auto* object = LuaUtils::getObjectByPath(a.text(0)).as<flixel::FlxBasic>();
                auto* group = container();
                if (!object || !group) {
                  BopkinLua::luaTrace("setObjectOrder: Object " + a.text(0) + " doesn't exist!",
                                      {.color = FlxColor::RED});
                  return Dynamic();
                }
                // Holds a reference across the removal, so the object survives even if the group
                // held the last one.
                runtime::Ref<flixel::FlxBasic> keep(object);
                group->remove(object, true);
                // The length is read after the removal, so the upper bound is the end of the
                // shortened list. With five members, four remain, and position 100000 becomes 4
                // while -3 becomes 0.
                group->insert(std::clamp(a.integer(1), 0, group->length()), object);
                return Dynamic();
              })
      .global("setScrollFactor", "object: text, x: number, y: number",
              [](const LuaArgs& a) {
                if (auto* object = tagThenMember(a.text(0), false).as<flixel::FlxObject>())
                  object->scrollFactor->set(a.number(1), a.number(2));
                return Dynamic();
              })
      .global("setGraphicSize", "object: text, width: integer, height: integer = 0, updateHitbox: flag = true",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                if (auto* s = spriteOrTrace(tagThenPath(name), "setGraphicSize: Couldnt find object: " + name)) {
                  s->setGraphicSize(a.integer(1), a.integer(2));
                  // Scaling by itself leaves the hit box at its old size, so a script that passes
                  // false keeps the earlier collision area.
                  if (a.flag(3)) s->updateHitbox();
                }
                return Dynamic();
              })
      .global("scaleObject", "object: text, x: number, y: number, updateHitbox: flag = true",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                if (auto* s = spriteOrTrace(tagThenPath(name), "scaleObject: Couldnt find object: " + name)) {
                  // The scale is replaced, not multiplied: calling this twice with 2 leaves it at
                  // 2, not 4.
                  s->scale->set(a.number(1), a.number(2));
                  if (a.flag(3)) s->updateHitbox();
                }
                return Dynamic();
              })
      .global("updateHitbox", "object: text",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                if (auto* s = spriteOrTrace(tagThenMember(name, true), "updateHitbox: Couldnt find object: " + name))
                  s->updateHitbox();
                return Dynamic();
              })
      .global("updateHitboxFromGroup", "group: text, index: integer",
              [](const LuaArgs& a) {
                Dynamic target = LuaUtils::getTargetInstance();
                Dynamic group = target.asObject() ? target.asObject()->getField(a.text(0)) : Dynamic();
                const int index = a.integer(1);
                // The name may refer to a plain array or to a group; for a group, its member array
                // is used instead.
                runtime::ArrayBase* list = group.as<runtime::ArrayBase>();
                if (auto* g = group.as<flixel::group::FlxGroup>()) list = g->members.get();
                if (!list) throw runtime::ScriptError("Null Object Reference");
                // Valid indices run from 0 to length - 1: with eight entries 7 passes and 8
                // throws.
                if (index < 0 || index >= list->length())
                  throw runtime::ScriptError("index " + std::to_string(index) + " is outside the group");
                Dynamic element = list->at(index);
                // A slot inside the range can still be empty.
                if (element.isNull()) throw runtime::ScriptError("Null Object Reference");
                // Called by name, so the element need not be cast to a sprite type first.
                element.call("updateHitbox", {});
                return Dynamic();
              })
      .global("setObjectCamera", "object: text, camera: text = \"camGame\"",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                auto* s = spriteOrTrace(tagThenPath(name), "setObjectCamera: Object " + name + " doesn't exist!");
                if (!s) return Dynamic(false);
                // The whole camera list is replaced by one holding a single camera, so the sprite
                // stops drawing on any others.
                s->setCameras(runtime::make<runtime::Array>(
                    std::vector<Dynamic>{Dynamic(LuaUtils::cameraFromString(a.text(1)))}));
                return Dynamic(true);
              })
      .global("setBlendMode", "object: text, blend: text = \"normal\"",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                auto* s = spriteOrTrace(tagThenPath(name), "setBlendMode: Object " + name + " doesn't exist!");
                if (!s) return Dynamic(false);
                s->blend = LuaUtils::blendModeFromString(a.text(1));
                return Dynamic(true);
              })
      .global("screenCenter", "object: text, axis: text = \"xy\"",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                auto* s = spriteOrTrace(tagThenPath(name), "screenCenter: Object " + name + " doesn't exist!");
                if (!s) return Dynamic();
                std::string pos = a.text(1);
                // Trims both ends. For text that is all blanks the first erase empties the string;
                // the second search then gives npos, whose + 1 wraps to 0, and erasing from 0 is
                // harmless.
                pos.erase(0, pos.find_first_not_of(" \t\r\n"));
                pos.erase(pos.find_last_not_of(" \t\r\n") + 1);
                // Taking unsigned char keeps negative values away from tolower, where they would
                // be undefined.
                std::transform(pos.begin(), pos.end(), pos.begin(), [](unsigned char c) { return std::tolower(c); });
                // Each axis is skipped only when the other is named, so unrecognised text centres
                // both. With " X " trimmed to "x", a sprite 10 wide on a 1280 wide screen gets x =
                // 635 and keeps its y.
                if (pos != "y") s->x = (flixel::FlxG::width - s->getWidth()) * 0.5;
                if (pos != "x") s->y = (flixel::FlxG::height - s->getHeight()) * 0.5;
                return Dynamic();
              })
      .global("objectsOverlap", "a: text, b: text",
              [](const LuaArgs& a) {
                auto* first = tagThenMember(a.text(0), true).as<flixel::FlxBasic>();
                auto* second = tagThenMember(a.text(1), true).as<flixel::FlxBasic>();
                // The pointers are tested first, so overlap never receives null and a missing
                // object counts as no overlap.
                return Dynamic(first && second && flixel::FlxG::overlap(first, second));
              })
      .global("getPixelColor", "object: text, x: integer, y: integer",
              [](const LuaArgs& a) {
                auto* s = LuaUtils::getObjectByPath(a.text(0)).as<flixel::FlxSprite>();
                auto* graphic = s ? s->getGraphic() : nullptr;
                if (!graphic || !graphic->bitmap) return Dynamic(int(0xFF000000));
                // A position outside the picture reads as opaque black, like a missing sprite.
                const int x = a.integer(1), y = a.integer(2);
                if (x < 0 || y < 0 || x >= graphic->width() || y >= graphic->height()) return Dynamic(int(0xFF000000));
                // The colour is returned as a signed integer, so opaque ones are negative:
                // 0xFFFF0000 reaches the script as -65536.
                return Dynamic(static_cast<int>(graphic->bitmap->getPixel32(x, y)));
              })
      .global("getMidpointX", "object: text", pointOf([](flixel::FlxSprite& s) { return s.getMidpoint()->x; }))
      .global("getMidpointY", "object: text", pointOf([](flixel::FlxSprite& s) { return s.getMidpoint()->y; }))
      .global("getGraphicMidpointX", "object: text",
              pointOf([](flixel::FlxSprite& s) { return s.getGraphicMidpoint()->x; }))
      .global("getGraphicMidpointY", "object: text",
              pointOf([](flixel::FlxSprite& s) { return s.getGraphicMidpoint()->y; }))
      .global("getScreenPositionX", "object: text",
              pointOf([](flixel::FlxSprite& s) { return s.getScreenPosition()->x; }))
      .global("getScreenPositionY", "object: text",
              pointOf([](flixel::FlxSprite& s) { return s.getScreenPosition()->y; }));
}

}  // namespace vortalua
