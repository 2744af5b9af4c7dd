/*
 * Hosts interpreted Haxe-style scripts for the play state and for Lua scripts. create() and load()
 * build a host, fill it with presets and run its top level, destroying it if an error escapes. A
 * Lua script gets at most one host, built on its first runHaxeCode call and kept in its hscript
 * field, and later calls reach functions in it. The functions a host gives out share the alive_
 * token, and those given to Lua are listed in givenToLua_. destroy() empties both before the base
 * class ends, using the names that depend on parentLua before that pointer is cleared.
 */
#include "vortalua/HScript.h"

#include <algorithm>

#include "flixel/FlxBasic.h"
#include "flixel/util/FlxColor.h"
#include "hscriptBase/Interp.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptObjects.h"
#include "runtime/WorkBudget.h"
#include "runtime/Trace.h"
#include "states/play/HookDispatch.h"
#include "runtime/sys/Sandbox.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/CallbackHandler.h"
#include "vortalua/CustomSubstate.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Args;
using runtime::Dynamic;
using runtime::Ref;
using runtime::detail::argAt;
using states::PlayState;

namespace {

// The preset classes, script name first.
constexpr const char* kClasses[][2] = {
    {"FlxG", "flixel.FlxG"},
    {"FlxSprite", "flixel.FlxSprite"},
    {"FlxCamera", "flixel.FlxCamera"},
    {"FlxTimer", "flixel.util.FlxTimer"},
    {"FlxTween", "flixel.tweens.FlxTween"},
    {"FlxEase", "flixel.tweens.FlxEase"},
    {"FlxColor", "vortalua.CustomFlxColor"},
    {"PlayState", "states.PlayState"},
    {"Paths", "backend.Paths"},
    {"Conductor", "backend.Conductor"},
    {"ClientPrefs", "backend.ClientPrefs"},
    {"Character", "objects.Character"},
    {"Alphabet", "objects.Alphabet"},
    {"Note", "objects.Note"},
    {"CustomSubstate", "vortalua.CustomSubstate"},
    {"Countdown", "backend.Countdown"},
    {"FlxRuntimeShader", "flixel.addons.display.FlxRuntimeShader"},
    {"ShaderFilter", "openfl.filters.ShaderFilter"},
    {"StringTools", "StringTools"},
};

std::string firstLine(const std::string& text) { return states::HookDispatch::firstLine(text); }

// Null becomes an empty string here, so an omitted argument or a cleared origin does not show up
// as a word in a message.
std::string text(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }

// The class of a package and a name ("" package: the name alone), or null.
Dynamic classOf(const std::string& name, const std::string& package) {
  // For example, "FlxMath" with package "flixel.math" looks up "flixel.math.FlxMath", while
  // "StringTools" with "" looks up "StringTools".
  return Dynamic(runtime::ClassValue::find(package.empty() ? name : package + "." + name));
}

// Gives null for a value of another type, so the display functions below test the result and skip
// such arguments.
flixel::FlxBasic* basic(const Dynamic& v) { return v.as<flixel::FlxBasic>(); }

// The first failure of a call record, or empty.
std::string firstFailure(const tea::ScriptCallResult& record) {
  // The exceptions list may be missing as well as empty, so both are checked before the first
  // entry is read.
  return record.exceptions && record.exceptions->length() > 0 ? record.exceptions->at(0).toString() : std::string();
}

// Decides which results runHaxeCode hands on to Lua: null, booleans, numbers, strings and arrays
// pass, while a sprite or another object does not.
bool plainValue(const Dynamic& v) {
  return v.isNull() || v.isBool() || v.isNumber() || v.isString() || v.as<runtime::ArrayBase>();
}

}  // namespace

// The alive_ token holds this script's own address, and each preset function that needs the script
// copies the shared pointer instead of keeping a bare one.
HScript::HScript(BopkinLua* parent, const std::string& source)
    : tea::SScript(source, false, false), parentLua(parent), alive_(std::make_shared<HScript*>(this)) {
  // Origin is settled by precedence: the parent's name is set first, a script file's path replaces
  // it, and the running script's name is used only if neither gave one. Code text made by
  // hx/maker.hx with a null parent thus gets the origin "hx/maker.hx".
  if (parent) origin = Dynamic(parent->scriptName);
  if (!scriptFile.empty()) origin = Dynamic(scriptFile);
  // Code text a script runs in a host of its own is known by the script that made it,
  // as a Lua script's code is by the Lua script, so its failures name where it came from.
  if (origin.isNull() && !runtime::WorkBudget::script().empty()) origin = Dynamic(runtime::WorkBudget::script());
}

HScript::~HScript() {
  *alive_ = nullptr;
  // Covers a script released without destroy(). After destroy() the list is already empty and this
  // does nothing.
  forgetCallbacks();
}

namespace {

// The shared path of create() and load(). The Ref keeps the script alive while its top level runs,
// and the constructor is finished before any script code can see the object.
Ref<HScript> made(BopkinLua* parent, const std::string& source, bool keepParseErrors) {
  auto script = runtime::make<HScript>(parent, source);
  try {
    script->start(keepParseErrors);
  } catch (...) {
    // Ending the script first undoes what its top level had already done, such as callbacks given
    // to Lua, and the caller then gets the same error through the rethrow.
    script->destroy();
    throw;
  }
  return script;
}

}  // namespace

Ref<HScript> HScript::create(BopkinLua* parent, const std::string& source) { return made(parent, source, false); }

Ref<HScript> HScript::load(const std::string& file) { return made(nullptr, file, true); }

// Presets have to be in place before the run, because top-level code may use them at once.
void HScript::start(bool keepParseErrors) {
  preset();
  if (keepParseErrors)
    executeKeepingParseErrors();
  else
    execute();
}

void HScript::report(const std::string& line) const {
  BopkinLua::luaTrace(line, {.ignoreDebugMode = parentLua == nullptr, .color = FlxColor::RED});
}

void HScript::preset() {
  // Scripts can call preset() themselves through the registered method, so it may arrive after the
  // host has ended.
  if (destroyed()) return;
  tea::SScript::preset();
  // The script name and the class behind it can differ: a script that writes FlxColor gets
  // vortalua.CustomFlxColor.
  for (const auto& [name, dotted] : kClasses) set(Dynamic(name), Dynamic(runtime::ClassValue::find(dotted)));
  // The plain values set after this are read once, when preset() runs. The game value is the play
  // state of that moment, whereas the preset functions ask LuaUtils::game() again on each call.
  presetFunctions();
  set(Dynamic("parentLua"), Dynamic(static_cast<runtime::Object*>(parentLua)));
  set(Dynamic("this"), Dynamic(static_cast<runtime::Object*>(this)));
  set(Dynamic("game"), Dynamic(static_cast<runtime::Object*>(PlayState::instance)));
  set(Dynamic("buildTarget"), Dynamic(BopkinLua::getBuildTarget()));
  set(Dynamic("customSubstate"), Dynamic(static_cast<runtime::Object*>(CustomSubstate::instance)));
  set(Dynamic("customSubstateName"), Dynamic(CustomSubstate::name));
  set(Dynamic("Function_Stop"), BopkinLua::Function_Stop);
  set(Dynamic("Function_Continue"), BopkinLua::Function_Continue);
  set(Dynamic("Function_StopLua"), BopkinLua::Function_StopLua);
  set(Dynamic("Function_StopHScript"), BopkinLua::Function_StopHScript);
  set(Dynamic("Function_StopAll"), BopkinLua::Function_StopAll);
  presetDisplayList();
}

void HScript::presetFunctions() {
  // Every function finds its script through the shared token: one kept by a script past
  // the script's end does nothing instead of touching freed memory.
  std::shared_ptr<HScript*> self = alive_;
  auto define = [this](const char* name, std::function<Dynamic(Args)> body) {
    set(Dynamic(name), Dynamic(runtime::makeFunction(std::move(body))));
  };
  // LuaUtils::game() raises an error when there is no play state, so in that case nothing is
  // stored under either name. The memory entry is keyed by the variable, such as "var:shared", and
  // not by the script that set it.
  define("setVar", [](Args a) {
    LuaUtils::game().variables->set(Dynamic(text(argAt(a, 0))), argAt(a, 1));
    runtime::ScriptMemory::store("var:" + text(argAt(a, 0)), argAt(a, 1));
    return Dynamic();
  });
  define("getVar", [](Args a) { return LuaUtils::game().variables->get(Dynamic(text(argAt(a, 0)))); });
  // Returns whether the variable was there, so removing the same name twice gives true and then
  // false.
  define("removeVar", [](Args a) { return Dynamic(LuaUtils::game().variables->remove(Dynamic(text(argAt(a, 0))))); });
  define("debugPrint", [](Args a) {
    // Only a null or omitted colour selects the default; a colour of 0 is a given value and is
    // used.
    const Dynamic& color = argAt(a, 1);
    LuaUtils::game().addTextToDebug(text(argAt(a, 0)), color.isNull() ? int(0xFFFFFFFF) : color.toInt(), true);
    return Dynamic();
  });
  // Makes one interpreted function callable from the open Lua scripts and records it for those
  // started later.
  define("createGlobalCallback", [self](Args a) {
    HScript* script = *self;
    auto* fn = argAt(a, 1).as<runtime::Function>();
    // A second argument that is not a function is ignored without a message.
    if (!script || !fn) return Dynamic();
    const std::string name = text(argAt(a, 0));
    Ref<runtime::Function> function(fn);
    for (const Dynamic& entry : LuaUtils::game().luaArray->items) {
      auto* lua = entry.as<BopkinLua>();
      // A script in the list may already be closed or have lost its Lua state, and binding needs a
      // live state.
      if (!lua || lua->closed || !lua->lua || !lua->lua->alive()) continue;
      CallbackHandler::setGlobal(name, function);
      CallbackHandler::bind(*lua->lua, name);
    }
    // This table is what lets a Lua script that starts after this call find the function too.
    BopkinLua::customFunctions->set(Dynamic(name), Dynamic(function));
    // The same function object goes into the shared tables and this list, since forgetCallbacks()
    // recognises its entries by identity.
    script->givenToLua_.push_back(function);
    return Dynamic();
  });
  define("createCallback", [self](Args a) {
    HScript* script = *self;
    if (!script) return Dynamic();
    const std::string name = text(argAt(a, 0));
    BopkinLua* target = argAt(a, 2).as<BopkinLua>();
    // The target is the Lua script passed as third argument, otherwise the one that owns this
    // code. A play-state script has no owner, so without a third argument it gets the message
    // below.
    if (!target) target = script->parentLua;
    if (!target) {
      BopkinLua::luaTrace("createCallback (" + name + "): 3rd argument is null", {.color = FlxColor::RED});
      return Dynamic();
    }
    Ref<runtime::Function> function(argAt(a, 1).as<runtime::Function>());
    target->addLocalCallback(name, function);
    return Dynamic();
  });
  define("addHaxeLibrary", [self](Args a) {
    HScript* script = *self;
    if (!script) return Dynamic();
    const std::string name = text(argAt(a, 0));
    try {
      // An unknown class is not an error here: the name is defined with null, so the script can
      // compare it with null.
      script->set(Dynamic(name), classOf(name, text(argAt(a, 1))));
    } catch (...) {
      const std::string why = firstLine(hscriptBase::Interp::caughtText());
      if (BopkinLua* parent = script->parentLua) {
        // Makes the parent the last called script before the report, which for a Lua script's code
        // depends on the debug switch.
        BopkinLua::lastCalledScript = parent;
        script->report(text(script->origin) + ":" + parent->lastCalledFunction + " - " + why);
      } else {
        script->report(text(script->origin) + " - " + why);
      }
    }
    return Dynamic();
  });
}

// Display functions share one wrapper that looks up the play state on each call and returns null
// to the script. Without a play state the lookup raises before the body runs.
void HScript::presetDisplayList() {
  auto define = [this](const char* name, std::function<void(PlayState&, Args)> body) {
    set(Dynamic(name), Dynamic(runtime::makeFunction([body = std::move(body)](Args a) {
          body(LuaUtils::game(), a);
          return Dynamic();
        })));
  };
  define("add", [](PlayState& p, Args a) {
    // Anything that is not a FlxBasic is skipped silently, and the same test guards the other
    // functions of this group.
    if (auto* object = basic(argAt(a, 0))) p.add(object);
  });
  define("addBehindGF", [](PlayState& p, Args a) {
    if (auto* object = basic(argAt(a, 0))) p.addBehindGF(object);
  });
  define("addBehindDad", [](PlayState& p, Args a) {
    if (auto* object = basic(argAt(a, 0))) p.addBehindDad(object);
  });
  define("addBehindBF", [](PlayState& p, Args a) {
    if (auto* object = basic(argAt(a, 0))) p.addBehindBF(object);
  });
  // The group clamps the position into its list.
  define("insert", [](PlayState& p, Args a) {
    // The position comes first and the object second, unlike in add and remove. A missing position
    // counts as 0.
    if (auto* object = basic(argAt(a, 1))) p.insert(runtime::detail::intArg(a, 0, 0), object);
  });
  define("remove", [](PlayState& p, Args a) {
    // The optional second argument is passed on as a flag and is false when left out.
    if (auto* object = basic(argAt(a, 0))) p.remove(object, runtime::detail::flagArg(a, 1, false));
  });
}

Ref<tea::ScriptCallResult> HScript::executeCode(const Dynamic& func, const Dynamic& args) {
  // A null function name is the ordinary case of running code without calling anything, so it
  // gives no message.
  if (func.isNull() || destroyed()) return {};
  const std::string name = func.toString();
  // Checked before the call so that a misspelt name gets its own message, naming the script and
  // the function.
  if (!exists(name)) {
    BopkinLua::luaTrace(text(origin) + " - No HScript function named: " + name, {.color = FlxColor::RED});
    return {};
  }
  // The called function may end this very script, and the reference keeps the object valid for the
  // code after the call.
  Ref<HScript> keep(this);
  Ref<tea::ScriptCallResult> record = call(func, args);
  if (!record || record->succeeded) return record;
  const std::string why = firstFailure(*record);
  // A failed call gives null whether or not it left an exception; only the message depends on
  // there being one.
  if (why.empty()) return {};
  if (parentLua)
    report(text(origin) + ":" + parentLua->lastCalledFunction + " - " + why);
  else
    report(text(origin) + " - " + why);
  return {};
}

Ref<tea::ScriptCallResult> HScript::executeFunction(const Dynamic& func, const Dynamic& args) {
  if (func.isNull()) return {};
  return call(func, args);
}

// Runs from destroy() and from the destructor. It looks through the shared table for each function
// given, because one function may have been registered under several names.
void HScript::forgetCallbacks() {
  // Lua scripts must not call into a script that has ended: its functions leave the
  // shared tables (a later registration of the same name by someone else stays).
  for (const Ref<runtime::Function>& fn : givenToLua_)
    for (const Dynamic& key : BopkinLua::customFunctions->keyList()) {
      // If script A registers "hit" and script B then registers "hit" again, the entry holds B's
      // function and does not match when A ends.
      if (BopkinLua::customFunctions->get(key).asObject() != fn.get()) continue;
      BopkinLua::customFunctions->remove(key);
      // The callback handler keeps its own table, which is cleared for the name only if it still
      // holds this function.
      if (CallbackHandler::global(key.toString()) == fn.get()) CallbackHandler::setGlobal(key.toString(), {});
    }
  givenToLua_.clear();
}

void HScript::destroy() {
  // Several paths lead here, among them a failed start, the owning Lua script's stop and a
  // script's own call, so a repeated call has to be harmless.
  if (destroyed()) return;
  // Comes before parentLua is cleared, because memoryName() builds a different name once there is
  // no parent.
  runtime::ScriptMemory::forget(memoryName());
  // A Lua script's interpreted code counts with the Lua script, which forgets it.
  if (!parentLua) runtime::ScriptObjects::forget(budgetName());
  origin = Dynamic();
  parentLua = nullptr;
  *alive_ = nullptr;
  // The token is emptied before this, so a preset function still held elsewhere finds no script
  // from here on.
  forgetCallbacks();
  tea::SScript::destroy();
}

// ---------------------------------------------------------------------------------------
// The Lua side.

std::string HScript::memoryName() const {
  // For a parent named "lua/runner.lua" this gives "lua/runner.lua (interpreted code)", a separate
  // entry from the parent's own name.
  return parentLua ? parentLua->scriptName + " (interpreted code)" : tea::SScript::memoryName();
}

std::string HScript::budgetName() const {
  // Unlike memoryName(), this is exactly the parent's name, so both kinds of code share one count.
  return parentLua ? parentLua->scriptName : tea::SScript::budgetName();
}

void HScript::budgetEnded() {
  if (!parentLua) return tea::SScript::budgetEnded();
  // Forced on screen even with the debug switch off, and the parent is then told so that it can
  // react as it does for its own code.
  BopkinLua::luaTrace(runtime::WorkBudget::message(), {.ignoreDebugMode = true, .color = FlxColor::RED});
  parentLua->budgetEnded();
}

// Gives the Lua script a host with presets but no code of its own. If it already has one, nothing
// changes.
void HScript::initHaxeModule(BopkinLua& lua) { initHaxeModuleCode(lua, ""); }

void HScript::initHaxeModuleCode(BopkinLua& lua, const std::string& code) {
  // A module is built once per Lua script. When one exists the code passed in is not run, so a
  // second runHaxeCode with other text still works on the first module.
  if (lua.hscript.as<HScript>()) return;
  runtime::trace("initializing haxe interp for: " + lua.scriptName);
  // If the code fails to parse or throws, create() raises and the assignment below is not reached,
  // so lua.hscript stays as it was and a later call can build a module.
  Ref<HScript> script = create(&lua, code);
  // Its first code may have called back into the Lua script, which started a module of
  // its own meanwhile: that one goes, or its closures would keep it alive for ever.
  if (auto* nested = lua.hscript.as<HScript>(); nested && nested != script.get()) nested->destroy();
  lua.hscript = Dynamic(script);
}

// Adds three functions to one Lua script. Each signature string gives the argument names, their
// types and the defaults used when Lua leaves them out.
void HScript::implement(FunctionTable& table) {
  BopkinLua& funk = table.script();
  // The functions live in the Lua script's own table; they reach it by pointer, which the
  // script outlives them by.
  BopkinLua* lua = &funk;
  table
      .local("runHaxeCode", "code: text, values: table = {}, function: text = none, args: list = {}",
             [lua](const LuaArgs& a) {
               // Parsing is bounded by the budget too, but a text this long is refused unread.
               if (a.text(0).size() > kMaxCodeBytes) {
                 // The limit is inclusive: 1048576 bytes are accepted and 1048577 refused. The
                 // shift turns the limit back into the 1 in "1 MB".
                 BopkinLua::luaTrace(lua->scriptName + ": runHaxeCode was refused: its code is longer than " +
                                         std::to_string(kMaxCodeBytes >> 20) + " MB",
                                     {.ignoreDebugMode = true, .color = FlxColor::RED});
                 return Dynamic();
               }
               initHaxeModuleCode(*lua, a.text(0));
               // Holds the module through the call, since the code it runs may stop the Lua script
               // that owns it.
               Ref<HScript> script(lua->hscript.as<HScript>());
               if (!script) return Dynamic();
               if (auto* values = a.value(1).as<runtime::Anon>()) {
                 std::vector<std::string> names;
                 values->fieldNames(names);
                 // Values are set after the module's top level has run, so its functions see them
                 // but the top-level code of the first call does not. With {base = 5}, plusBase(1)
                 // gives 6.
                 for (const std::string& name : names) script->set(Dynamic(name), values->getField(name));
               }
               Ref<tea::ScriptCallResult> record = script->executeCode(a.value(2), a.value(3));
               // No record means that no function was named, that it does not exist or that it
               // failed. Lua then gets the value the module's top level ended with.
               if (!record) return script->returnValue;
               return plainValue(record->returnValue) ? record->returnValue : Dynamic();
             })
      .local("runHaxeFunction", "function: text, args: list = {}",
             [lua](const LuaArgs& a) {
               Ref<HScript> script(lua->hscript.as<HScript>());
               // Unlike runHaxeCode, this does not build a module, so calling it first is an error
               // in the Lua script.
               if (!script) throw runtime::ScriptError("runHaxeFunction: this script has no interpreted code yet");
               Ref<tea::ScriptCallResult> record = script->executeFunction(a.value(0), a.value(1));
               if (!record) return Dynamic();
               if (record->succeeded) return record->returnValue;
               const std::string why = firstFailure(*record);
               // Only the first line of the error is shown, after the script's origin and the
               // function called.
               if (!why.empty())
                 BopkinLua::luaTrace(
                     "ERROR (" + text(script->origin) + ": " + text(record->calledFunction) + ") - " + firstLine(why),
                     {.color = FlxColor::RED});
               return Dynamic();
             })
      .local("addHaxeLibrary", "name: text, package: text = \"\"", [lua](const LuaArgs& a) {
        const std::string package = a.text(1);
        const std::string name = a.text(0);
        Dynamic cls = classOf(name, package);
        // An unknown class leaves the shared variables untouched, in contrast to the interpreted
        // addHaxeLibrary, which defines the name as null.
        if (cls.isNull()) return Dynamic();
        // The shared variables carry the class to interpreted scripts started later, while the
        // module that already exists gets it directly below.
        tea::SScript::globalVariables()->set(Dynamic(name), cls);
        if (auto* script = lua->hscript.as<HScript>()) {
          try {
            script->set(Dynamic(name), cls);
          } catch (...) {
            BopkinLua::luaTrace(
                text(script->origin) + ":" + lua->lastCalledFunction + " - " + hscriptBase::Interp::caughtText(),
                {.color = FlxColor::RED});
          }
        }
        return Dynamic();
      });
}

}  // namespace vortalua

VORTA_REGISTER(vortalua::HScript, "vortalua.HScript", tea::SScript) {
  using runtime::arg;
  using vortalua::BopkinLua;
  using vortalua::HScript;
  // Scripts build hosts through create(), so a new HScript has already run its top level when the
  // caller receives it, and an error there reaches the caller.
  b.ctor(
       [](BopkinLua* parent, const std::string& file) {
         // The name is checked before create() gets the chance to load anything from it.
         runtime::sys::Sandbox::checkNamedFile(file, "new HScript");
         return HScript::create(parent, file);
       },
       arg("parent") = nullptr, arg("file") = "")
      .prop(
          "parentLua", [](HScript& s) { return runtime::Dynamic(static_cast<runtime::Object*>(s.parentLua)); },
          [](HScript& s, const runtime::Dynamic& v) { s.parentLua = v.as<BopkinLua>(); })
      .field("origin", &HScript::origin)
      .method("preset", [](HScript& s) { s.preset(); })
      .method("destroy", [](HScript& s) { s.destroy(); })
      .method("executeCode", [](HScript& s, const runtime::Dynamic& f,
                                const runtime::Dynamic& args) { return runtime::Dynamic(s.executeCode(f, args)); })
      .method("executeFunction",
              [](HScript& s, const runtime::Dynamic& f, const runtime::Dynamic& args) {
                return runtime::Dynamic(s.executeFunction(f, args));
              })
      .staticMethod(
          "initHaxeModule",
          [](BopkinLua* parent) {
            // A null parent is ignored, since the function behind this takes a reference.
            if (parent) HScript::initHaxeModule(*parent);
          },
          arg("parent"))
      .staticMethod(
          "initHaxeModuleCode",
          [](BopkinLua* parent, const std::string& code) {
            if (parent) HScript::initHaxeModuleCode(*parent, code);
          },
          arg("parent"), arg("code") = "")
      .staticMethod("implement", [](const runtime::Dynamic& lua) {
        // Accepts either a Lua script or its open Lua state; anything else raises an error that
        // begins with the label given here.
        vortalua::FunctionTable table(vortalua::FunctionTable::scriptOf(lua, "HScript.implement"));
        HScript::implement(table);
      });
}
