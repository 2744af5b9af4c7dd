/*
 * Registers the Lua functions with which one script reaches others, each as a name, a signature
 * string and a lambda that reads its arguments by position. Functions added with global capture
 * nothing, while those added with local hold the name of the registering script or the script
 * itself. A path argument is first resolved by BopkinLua::findScript, and the result is then
 * compared with the names in the song's script list. Values and hooks for many scripts go through
 * PlayState's own broadcast methods. LuaUtils::game() raises an error when no song is being
 * played, so what passes through it needs a running song.
 */
#include "vortalua/ScriptFunctions.h"

#include <algorithm>

#include "backend/CoolUtil.h"
#include "flixel/util/FlxColor.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/CallbackHandler.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"
#include "vortalua/LuaValue.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Dynamic;
using states::PlayState;

namespace {

// The running scripts started from `path`, in start order.
std::vector<runtime::Ref<BopkinLua>> running(const std::string& path) {
  // The references are gathered in a list of their own, so a caller can run or stop a script
  // without walking luaArray while it changes, and the script stays alive until the caller is
  // done.
  std::vector<runtime::Ref<BopkinLua>> out;
  for (const Dynamic& v : LuaUtils::game().luaArray->items)
    if (auto* s = v.as<BopkinLua>(); s && s->scriptName == path) out.emplace_back(s);
  return out;
}

// A null list counts as an empty one, and items that are not text are turned into text.
std::vector<std::string> strings(const runtime::ArrayBase* list) {
  std::vector<std::string> out;
  if (list)
    for (int i = 0; i < list->length(); ++i) out.push_back(list->at(i).toString());
  return out;
}

// The exclusion list of a broadcast, with the calling script added when asked.
std::vector<std::string> exclusions(const runtime::ArrayBase* given, bool ignoreSelf, const std::string& self) {
  // The name is added once at most: with {"lua/b.lua"} given by lua/a.lua and ignoreSelf set, the
  // result is both names, and a list that already holds lua/a.lua stays as it is.
  auto out = strings(given);
  if (ignoreSelf && std::find(out.begin(), out.end(), self) == out.end()) out.push_back(self);
  return out;
}

}  // namespace

void ScriptFunctions::implement(FunctionTable& table) {
  // The order here fixes the indexes that callOn reads: 2 is ignoreStops, 3 is ignoreSelf, 4 is
  // exclude and 5 is excludeValues. A call leaves out its own script by default.
  static constexpr const char* kCallOn =
      "hook: text, args: list = {}, ignoreStops: flag = false, ignoreSelf: flag = true, exclude: list = {}, "
      "excludeValues: list = {}";
  // There is no ignoreStops here, so ignoreSelf is 2 and exclude is 3, one lower than for calls.
  // By default the calling script receives the value too.
  static constexpr const char* kSetOn = "name: text, value: any, ignoreSelf: flag = false, exclude: list = {}";
  BopkinLua& funk = table.script();
  // A copy, which the lambdas capture by value in turn, so the name does not depend on this
  // function's locals.
  const std::string self = funk.scriptName;
  using SetOn = void (PlayState::*)(const std::string&, const Dynamic&, const std::vector<std::string>&);
  using CallOn = Dynamic (PlayState::*)(const std::string&, const runtime::Ref<runtime::ArrayBase>&, bool,
                                        const std::vector<std::string>&, const runtime::Ref<runtime::ArrayBase>&);
  // Takes a pointer to a PlayState method, so the three set functions share one body and differ
  // only in which scripts that method reaches.
  auto setOn = [self](SetOn op) {
    return [self, op](const LuaArgs& a) {
      (LuaUtils::game().*op)(a.text(0), a.value(1), exclusions(a.list(3), a.flag(2), self));
      return Dynamic();
    };
  };
  auto callOn = [self](CallOn op) {
    return [self, op](const LuaArgs& a) {
      auto* excludeValues = a.list(5);
      (LuaUtils::game().*op)(a.text(0), a.listOrEmpty(1), a.flag(2),
                             exclusions(a.list(4), a.flag(3), self),
                             runtime::Ref<runtime::ArrayBase>(excludeValues));
      // What the broadcast returned is dropped: the script gets true whatever the hooks answered.
      return Dynamic(true);
    };
  };
  table
      .global("getRunningScripts", "",
              [](const LuaArgs&) {
                auto names = runtime::make<runtime::Array>();
                // Entries that are not a BopkinLua are passed over, and a script started twice is
                // listed twice.
                for (const Dynamic& v : LuaUtils::game().luaArray->items)
                  if (auto* s = v.as<BopkinLua>()) names->items.push_back(Dynamic(s->scriptName));
                return Dynamic(names);
              })
      .local("setOnScripts", kSetOn, setOn(&PlayState::setOnScripts))
      .local("setOnHScript", kSetOn, setOn(&PlayState::setOnHScript))
      .local("setOnLuas", kSetOn, setOn(&PlayState::setOnLuas))
      .local("callOnScripts", kCallOn, callOn(&PlayState::callOnScripts))
      .local("callOnLuas", kCallOn, callOn(&PlayState::callOnLuas))
      .local("callOnHScript", kCallOn, callOn(&PlayState::callOnHScript))
      .global("callScript", "path: text, function: text, args: list = {}",
              [](const LuaArgs& a) {
                // Resolving first lets "lua/b" and "lua/b.lua" mean the same script, since
                // running() compares whole names. A path that leads to no script ends the call
                // quietly with an empty result.
                auto path = BopkinLua::findScript(a.text(0));
                if (!path) return Dynamic();
                auto scripts = running(*path);
                // With several copies running, the one started first is called. Its return value
                // is not handed back.
                if (!scripts.empty()) scripts.front()->call(a.text(1), a.listOrEmpty(2));
                return Dynamic();
              })
      .global("getGlobalFromScript", "path: text, name: text",
              [](const LuaArgs& a) {
                auto path = BopkinLua::findScript(a.text(0));
                if (!path) return Dynamic();
                auto scripts = running(*path);
                // L stays null when no copy runs or when the copy has no Lua state, and the lambda
                // then returns before touching a stack.
                lua_State* L = scripts.empty() || !scripts.front()->lua ? nullptr : scripts.front()->lua->L();
                if (!L) return Dynamic();
                // Lives until the lambda returns, so it spans both the reads from the other
                // script's stack and the pop.
                LuaState::HostSide host(*scripts.front()->lua);
                // Leaves the global on top of the other script's stack, where index -1 reads it
                // below.
                LuaValue::getGlobal(L, a.text(1));
                // Tables, functions and missing globals reach the caller as one nil.
                Dynamic value = CallbackHandler::nilResult();
                // The number test has to come first, because lua_isstring is also true for numbers
                // and would turn 12 into text. lua_isnumber in turn accepts text that reads as a
                // number, so a global '12' arrives as 12.0.
                if (lua_isnumber(L, -1))
                  value = Dynamic(static_cast<double>(lua_tonumber(L, -1)));
                else if (lua_isstring(L, -1))
                  value = Dynamic(lua_tostring(L, -1));
                else if (lua_isboolean(L, -1))
                  value = Dynamic(lua_toboolean(L, -1) != 0);
                // Takes off the value that getGlobal pushed, once the result has been built from
                // it, so the other script's stack is back at its former height.
                lua_pop(L, 1);
                return value;
              })
      .global("setGlobalFromScript", "path: text, name: text, value: any",
              [](const LuaArgs& a) {
                auto path = BopkinLua::findScript(a.text(0));
                if (!path) return Dynamic();
                // Writes to all running copies, unlike callScript and getGlobalFromScript, which
                // use the first one.
                for (auto& s : running(*path)) s->set(a.text(1), a.value(2));
                return Dynamic();
              })
      .global("isRunning", "path: text",
              [](const LuaArgs& a) {
                auto path = BopkinLua::findScript(a.text(0));
                // The test of path comes first so that an empty one is not dereferenced; it simply
                // counts as not running.
                return Dynamic(path && !running(*path).empty());
              })
      .global("setVar", "name: text, value: any",
              [](const LuaArgs& a) {
                LuaUtils::game().variables->set(Dynamic(a.text(0)), a.value(1));
                // The key is made from the variable's name, so setting "x" again stores under the
                // same "var:x".
                runtime::ScriptMemory::store("var:" + a.text(0), a.value(1));
                return a.value(1);
              })
      .global("getVar", "name: text",
              [](const LuaArgs& a) { return LuaUtils::game().variables->get(Dynamic(a.text(0))); })
      .global("addLuaScript", "path: text, allowDuplicate: flag = false",
              [](const LuaArgs& a) {
                auto path = BopkinLua::findScript(a.text(0));
                if (!path) {
                  BopkinLua::luaTrace("addLuaScript: Script doesn't exist!", {.color = FlxColor::RED});
                  return Dynamic();
                }
                // With allowDuplicate set this test is skipped, and a second copy of the same file
                // starts beside the first.
                if (!a.flag(1) && !running(*path).empty()) {
                  BopkinLua::luaTrace("addLuaScript: The script \"" + *path + "\" is already running!");
                  return Dynamic();
                }
                // A started script lives in the song's list, which stops it at the end:
                // with no song it would never be stopped (nor freed).
                LuaUtils::game();
                // The reference returned here is dropped at once; the song's list is what keeps
                // the new script.
                runtime::make<BopkinLua>(Dynamic(*path));
                return Dynamic();
              })
      .global("addHScript", "path: text, allowDuplicate: flag = false",
              [](const LuaArgs& a) {
                auto path = BopkinLua::findScript(a.text(0), ".hx");
                if (!path) {
                  BopkinLua::luaTrace("addHScript: Script doesn't exist!", {.color = FlxColor::RED});
                  return Dynamic();
                }
                // Interpreted scripts are recognised by their origin field, which holds the path
                // they were started from. With allowDuplicate set the list is not searched at all.
                if (!a.flag(1))
                  for (const Dynamic& v : LuaUtils::game().hscriptArray->items)
                    if (auto* o = v.asObject(); o && o->getField("origin").toString() == *path) {
                      BopkinLua::luaTrace("addHScript: The script \"" + *path + "\" is already running!");
                      return Dynamic();
                    }
                LuaUtils::game().initHScript(*path);
                return Dynamic();
              })
      .global("removeLuaScript", "path: text, ignoreCheck: flag = false",
              [](const LuaArgs& a) {
                auto path = BopkinLua::findScript(a.text(0));
                // With ignoreCheck set no script is looked for, so the call goes on to the red
                // line and returns false even while a copy runs.
                if (path && !a.flag(1)) {
                  auto scripts = running(*path);
                  if (!scripts.empty()) {
                    // Stops the first copy only. The reference in scripts keeps the object alive,
                    // so its name can still be read for the trace after stop().
                    scripts.front()->stop();
                    runtime::trace("Closing script " + scripts.front()->scriptName);
                    return Dynamic(true);
                  }
                }
                // Names the path as the script gave it, since the resolved one may be empty here.
                BopkinLua::luaTrace("removeLuaScript: Script " + a.text(0) + " isn't running!",
                                    {.color = FlxColor::RED});
                return Dynamic(false);
              })
      .global("debugPrint", "value: any, color: text = \"WHITE\"",
              [](const LuaArgs& a) {
                // A call without arguments prints an empty line instead of the text of a missing
                // value.
                LuaUtils::game().addTextToDebug(a.missing(0) ? std::string() : a.value(0).toString(),
                                                int(backend::CoolUtil::colorFromString(a.text(1))), true);
                return Dynamic();
              })
      .local("close", "", [&funk, self](const LuaArgs&) {
        // Only marks the script, whose Lua code is still running and receives the result. funk is
        // captured by reference, so this function must not outlive the script it was registered
        // for.
        funk.closed = true;
        runtime::trace("Closing script " + self);
        return Dynamic(true);
      });
}

}  // namespace vortalua
