/*
 * Turns text paths and class names from scripts into reads, writes, calls and new objects. Nearly
 * every entry works in the same order: find a root (the game, the target instance or a registered
 * class), walk the path through LuaUtils, then act on the last element. Objects made by name go
 * into the play state's variables, and a second call puts them on screen, so createInstance has to
 * come before addInstance. Most misses answer null or false, some with a red line, while calling
 * something that isn't a function throws.
 */
#include "vortalua/ReflectionFunctions.h"

#include <algorithm>

#include "flixel/group/FlxGroup.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/util/FlxColor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "runtime/StringTools.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Dynamic;
using states::PlayState;

namespace {

// Blank or empty text gives an empty string; without that early return, substr would be handed
// npos and throw. For "  a b " the first kept index is 2 and the last 4, so 4 - 2 + 1 = 3
// characters stay, the inner blank among them.
std::string trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A list argument counts only when it arrived as a list.
runtime::Ref<runtime::ArrayBase> argumentList(const LuaArgs& a, size_t i) { return a.listOrEmpty(i); }

// The class value, or null with the function's message.
Dynamic classNamed(const std::string& name, const char* function) {
  auto cls = runtime::ClassValue::find(name);
  if (!cls) BopkinLua::luaTrace(std::string(function) + ": Class " + name + " not found", {.color = FlxColor::RED});
  return Dynamic(cls);
}

// The holder of a class member path's last element, walked from the class.
Dynamic classHolder(const Dynamic& cls, const std::vector<std::string>& elements, bool maps) {
  Dynamic value = cls;
  // Stops one element short, because the caller reads or writes the last one itself: for a.b.c it
  // walks a, then b, and returns what b holds. A single element returns the class. Writing i + 1 <
  // size, not i < size - 1, keeps an empty list from wrapping round to a huge unsigned bound.
  for (size_t i = 0; i + 1 < elements.size(); ++i) value = LuaUtils::getVarInArray(value, elements[i], maps);
  return value;
}

// The group named by a path: a dotted path walked whole, a plain name a member of the
// target instance.
Dynamic groupNamed(const std::string& path) {
  auto elements = LuaUtils::split(path);
  if (elements.size() > 1) return LuaUtils::getPropertyLoop(elements, true, false);
  // A plain name is read straight from the target instance, with no walk; null when the target
  // isn't an object.
  Dynamic target = LuaUtils::getTargetInstance();
  return target.asObject() ? target.asObject()->getField(path) : Dynamic();
}

// Inserts below the lowest of the three characters (or the dead player).
void insertBehindCharacters(flixel::FlxBasic* object) {
  PlayState& p = LuaUtils::game();
  Dynamic target = LuaUtils::getTargetInstance();
  // While the player is dead the object belongs to the target's own list, in front of which stands
  // its boyfriend member. A negative index is raised to 0, which puts the object at the very
  // bottom.
  if (p.isDead) {
    if (auto* screen = target.as<flixel::group::FlxGroup>()) {
      auto* bf = screen->getField("boyfriend").as<flixel::FlxBasic>();
      screen->insert(std::max(0, screen->indexOf(bf)), object);
    }
    // Returns even when the target was no group, so a dead player's object never lands in the play
    // state's list.
    return;
  }
  p.insert(std::max(0, p.indexOf(LuaUtils::getLowestCharacterGroup())), object);
}

}  // namespace

Dynamic ReflectionFunctions::callMethodFromObject(const Dynamic& root, const std::string& path,
                                                  const runtime::Ref<runtime::ArrayBase>& args) {
  // A null root is answered with null, which lets callers pass on a failed class lookup without
  // testing it first.
  if (root.isNull()) return {};
  Dynamic value = root;
  for (const std::string& element : LuaUtils::split(path)) {
    // Elements are trimmed one by one, so "a . b" walks the same as "a.b". A null on the way ends
    // the walk quietly; a last value that exists but can't be called throws instead.
    value = LuaUtils::getVarInArray(value, trim(element));
    if (value.isNull()) return {};
  }
  auto* fn = value.as<runtime::Function>();
  if (!fn) throw runtime::ScriptError(path + " is not a function");
  // Args is built from a pointer and a count, so the vector has to live until the call returns. A
  // null list means no arguments.
  std::vector<Dynamic> list = args ? static_cast<runtime::ArrayBase*>(args.get())->toVector() : std::vector<Dynamic>{};
  return fn->call(runtime::Args(list.data(), list.size()));
}

// The numbers given to a.text, a.flag and the others are positions in the signature text beside
// each name. Putting a new parameter in the middle shifts every position after it.
void ReflectionFunctions::implement(FunctionTable& table) {
  table.global("getProperty", "path: text, allowMaps: flag = false",
               [](const LuaArgs& a) { return LuaUtils::getProperty(a.text(0), a.flag(1)); })
      .global("setProperty", "path: text, value: any, allowMaps: flag = false",
              [](const LuaArgs& a) {
                LuaUtils::setProperty(a.text(0), a.value(1), a.flag(2));
                // Answers true whatever was written, unlike setPropertyFromClass and
                // setPropertyFromGroup, which hand the value back.
                return Dynamic(true);
              })
      .global("getPropertyFromClass", "class: text, path: text, allowMaps: flag = false",
              [](const LuaArgs& a) {
                Dynamic cls = classNamed(a.text(0), "getPropertyFromClass");
                // classNamed has already traced the miss, so nothing more is said here.
                if (cls.isNull()) return Dynamic();
                const bool maps = a.flag(2);
                auto elements = LuaUtils::split(a.text(1));
                return LuaUtils::getVarInArray(classHolder(cls, elements, maps), elements.back(), maps);
              })
      .global("setPropertyFromClass", "class: text, path: text, value: any, allowMaps: flag = false",
              [](const LuaArgs& a) {
                Dynamic cls = classNamed(a.text(0), "setPropertyFromClass");
                if (cls.isNull()) return Dynamic();
                const bool maps = a.flag(3);
                auto elements = LuaUtils::split(a.text(1));
                // The holder is found first and the last element written on it: for a.b the walk
                // ends at a, and b is set there.
                LuaUtils::setVarInArray(classHolder(cls, elements, maps), elements.back(), a.value(2), maps);
                return a.value(2);
              })
      .global("getPropertyFromGroup", "group: text, index: integer, path: text, allowMaps: flag = false",
              [](const LuaArgs& a) {
                const std::string path = a.text(0);
                const int index = a.integer(1);
                const bool maps = a.flag(3);
                // The group may be an engine group or a plain list. The two are told apart again
                // further down, since they differ in how a missing element and a numeric path are
                // treated.
                Dynamic group = groupNamed(path);
                Dynamic element;
                if (auto* g = group.as<flixel::group::FlxGroup>()) {
                  // An engine group's missing member is simply nothing; only other
                  // lists report it.
                  element = g->members->at(index);
                  if (element.isNull()) return Dynamic();
                } else if (auto* list = group.as<runtime::ArrayBase>()) {
                  element = list->at(index);
                }
                if (element.isNull()) {
                  BopkinLua::luaTrace("getPropertyFromGroup: Object #" + std::to_string(index) +
                                          " from group: " + path + " doesn't exist!",
                                      {.color = FlxColor::RED});
                  return Dynamic();
                }
                // With a plain list, a number in place of the path indexes a list within the list:
                // index 2 and path 0 read element 0 of element 2. If the element is no list, the
                // number falls through and is used as a path text.
                if (!group.as<flixel::group::FlxGroup>() && a.value(2).isNumber())
                  if (auto* inner = element.as<runtime::ArrayBase>()) return inner->at(LuaArgs::toInteger(a.value(2)));
                return LuaUtils::getGroupStuff(element, a.text(2), maps);
              })
      .global("setPropertyFromGroup", "group: text, index: integer, path: text, value: any, allowMaps: flag = false",
              [](const LuaArgs& a) {
                const int index = a.integer(1);
                const bool maps = a.flag(4);
                Dynamic group = groupNamed(a.text(0));
                Dynamic element;
                if (auto* g = group.as<flixel::group::FlxGroup>())
                  element = g->members->at(index);
                else if (auto* list = group.as<runtime::ArrayBase>())
                  element = list->at(index);
                // A missing element is passed over without a line, and the value is still
                // returned, whereas the reading function reports it for plain lists.
                if (element.isNull()) return a.value(3);
                if (!group.as<flixel::group::FlxGroup>() && a.value(2).isNumber()) {
                  if (auto* inner = element.as<runtime::ArrayBase>()) {
                    const int at = LuaArgs::toInteger(a.value(2));
                    // 1 << 16 is 65536, so an inner list of length 10 takes positions 0 to 65546,
                    // and 65547 throws before setAt is reached. This bounds how far past its end
                    // one write can go.
                    if (at < 0 || at > inner->length() + (1 << 16)) throw runtime::ScriptError("Index out of bounds");
                    inner->setAt(at, a.value(3));
                  }
                  // A numeric path ends here even when the element is no list; then nothing is
                  // written.
                  return a.value(3);
                }
                LuaUtils::setGroupStuff(element, a.text(2), a.value(3), maps);
                return a.value(3);
              })
      .global("removeFromGroup", "group: text, index: integer, keep: flag = false",
              [](const LuaArgs& a) {
                Dynamic target = LuaUtils::getTargetInstance();
                // The name is one member of the target instance; dots are not walked here, unlike
                // in the two group functions above.
                Dynamic group = target.asObject() ? target.asObject()->getField(a.text(0)) : Dynamic();
                const int index = a.integer(1);
                const bool keep = a.flag(2);
                if (auto* g = group.as<flixel::group::FlxGroup>()) {
                  // This reference holds the member through remove, kill and destroy, as the group
                  // may have held the last one.
                  runtime::Ref<flixel::FlxBasic> element(g->members->at(index).as<flixel::FlxBasic>());
                  if (!element) return Dynamic();
                  // Out of the group first, so nothing draws a killed or destroyed member.
                  g->remove(element.get(), true);
                  if (!keep) {
                    element->kill();
                    element->destroy();
                  }
                } else if (auto* list = group.as<runtime::ArrayBase>()) {
                  // An index outside a plain list is ignored, and the keep flag plays no part for
                  // lists.
                  if (index >= 0 && index < list->length()) list->removeAt(index);
                }
                return Dynamic();
              })
      .global("callMethod", "path: text, args: list = {}",
              [](const LuaArgs& a) {
                return callMethodFromObject(Dynamic(static_cast<runtime::Object*>(&LuaUtils::game())), a.text(0),
                                            argumentList(a, 1));
              })
      .global("callMethodFromClass", "class: text, path: text, args: list = {}",
              [](const LuaArgs& a) {
                // No line is traced for an unknown class: the null root makes the call below
                // return null.
                Dynamic cls(runtime::ClassValue::find(a.text(0)));
                return callMethodFromObject(cls, a.text(1), argumentList(a, 2));
              })
      .global("createInstance", "name: text, class: text, args: list = {}",
              [](const LuaArgs& a) {
                std::string name = trim(a.text(0));
                // A dot separates path elements, so a name containing one couldn't be reached by a
                // path later. "my.box" is stored as "mybox".
                name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
                PlayState& p = LuaUtils::game();
                if (!BopkinLua::mayMake(*p.variables, name, "createInstance")) return Dynamic(false);
                // A taken name is refused, not replaced, so whatever already refers to the older
                // object stays right.
                if (p.variables->exists(Dynamic(name))) {
                  BopkinLua::luaTrace(
                      "createInstance: Variable " + name + " is already being used and cannot be replaced!",
                      {.color = FlxColor::RED});
                  return Dynamic(false);
                }
                const auto* cls = runtime::Registry::instance().findClass(a.text(1));
                if (!cls) {
                  BopkinLua::luaTrace("createInstance: Class " + a.text(1) + " not found", {.color = FlxColor::RED});
                  return Dynamic(false);
                }
                auto args = argumentList(a, 2)->toVector();
                // A class that can't be constructed ends up as null, the same as a failed
                // construction, and both get the message below.
                Dynamic made = cls->canCreate() ? cls->create(runtime::Args(args.data(), args.size())) : Dynamic();
                if (made.isNull()) {
                  BopkinLua::luaTrace("createInstance: Failed to create " + name + ", arguments are possibly wrong.",
                                      {.color = FlxColor::RED});
                  return Dynamic(false);
                }
                // Stored only once the object exists, so a failed attempt leaves the name free for
                // another try.
                p.variables->set(Dynamic(name), made);
                return Dynamic(true);
              })
      .global("addInstance", "name: text, front: flag = false", [](const LuaArgs& a) {
        PlayState& p = LuaUtils::game();
        // The name is used as given, without the trimming and dot removal of createInstance, so it
        // has to be the stored form.
        const std::string name = a.text(0);
        if (!p.variables->exists(Dynamic(name))) {
          BopkinLua::luaTrace("addInstance: Can't add what doesn't exist~ (" + name + ")", {.color = FlxColor::RED});
          return Dynamic();
        }
        auto* object = p.variables->get(Dynamic(name)).as<flixel::FlxBasic>();
        // The variables can hold values of other kinds; one that isn't an FlxBasic can't be drawn
        // and is passed over quietly.
        if (!object) return Dynamic();
        // Front means the end of the target's list, which is drawn last and so on top.
        if (a.flag(1)) {
          if (auto* target = LuaUtils::getTargetInstance().as<flixel::group::FlxGroup>()) target->add(object);
        } else {
          insertBehindCharacters(object);
        }
        return Dynamic();
      });
}

}  // namespace vortalua

VORTA_REGISTER_STATIC(vortalua::ReflectionFunctions, "vortalua.ReflectionFunctions") {
  using vortalua::ReflectionFunctions;
  // Registering needs a Lua script, which scripts cannot hand over: that one does nothing.
  using runtime::arg;
  // The args default of nullptr is taken by callMethodFromObject as an empty list.
  b.staticMethod(
       "implement", [](const runtime::Dynamic&) {}, arg("funk") = nullptr)
      .staticMethod("callMethodFromObject", &ReflectionFunctions::callMethodFromObject, arg("classObj"),
                    arg("variable"), arg("args") = nullptr);
}
