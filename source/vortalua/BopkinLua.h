#pragma once
// One running Lua script file: its own Lua state with the script globals and the
// script-callable functions, loaded from the file and started with "onCreate". The play
// state's hook dispatch calls its functions through `call` and reads the five
// stop/continue markers defined here.
#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Function.h"
#include "runtime/haxe/ds/StringMap.h"
#include "vortalua/LuaState.h"

namespace flixel {
class FlxCamera;
}

namespace vortalua {

class BopkinLua : public runtime::Object {
  VORTA_CLASS(BopkinLua)
  using Map = runtime::haxe::ds::StringMap;

  // An empty instance: every field at its zero value, nothing run.
  BopkinLua();
  // Creates the state, joins the play state's script list, sets the globals, registers
  // the functions, runs the file and calls "onCreate".
  explicit BopkinLua(const runtime::Dynamic& scriptName);
  ~BopkinLua() override;

  // Runs the global function `func`; the continue marker when there is nothing to call,
  // the call fails or it returns nothing.
  runtime::Dynamic call(const std::string& func, const runtime::Ref<runtime::ArrayBase>& args = {});
  void set(const std::string& variable, const runtime::Dynamic& data);
  void stop();
  // Counts a call the work budget ended (a hook or a function the script handed the
  // game); at the third the script is switched off with its line and stopped.
  void budgetEnded();
  // The path under which a script file exists (as given, in the mod folders, then under
  // "assets/"), or nothing.
  static std::optional<std::string> findScript(std::string scriptFile, const std::string& ext = ".lua");
  std::string getErrorMessage(int status);
  // A function for this script alone; the dispatcher finds it through the script.
  void addLocalCallback(const std::string& name, const runtime::Ref<runtime::Function>& func);
  // A function in the map shared by every script, bound in this state.
  void addCallback(const std::string& name, const runtime::Ref<runtime::Function>& func);
  bool initLuaShader(const std::string& name, int glslVersion = 120);
  // [fragment source or null, vertex source or null] of a run-time shader from the mod
  // folders' "shaders/" (global mods last-listed first, then the current mod, then
  // "mods/shaders/"); null when no folder has either file.
  static runtime::Dynamic findShaderSources(const std::string& name);
  void oldTweenFunction(const std::string& tag, const std::string& vars, const runtime::Dynamic& tweenValue,
                        double duration, const runtime::Dynamic& ease, const std::string& funcName);

  // Whether the running script may put a new object under tag in tags (a tag already
  // there is replaced, which costs nothing); past the script's object count
  // (runtime::ScriptObjects) refuses it, said once.
  static bool mayMake(const Map& tags, const std::string& tag, const char* function);

  static bool getBool(const std::string& variable);
  // How a trace line shows: only in debug mode unless ignoreDebugMode; a deprecation
  // warning only while those warnings are on.
  struct TraceOptions {
    bool ignoreDebugMode = false;
    bool deprecated = false;
    int color = int(0xFFFFFFFF);
  };
  static void luaTrace(const std::string& text, const TraceOptions& options);
  static void luaTrace(const std::string& text) { luaTrace(text, TraceOptions{}); }
  static std::string getBuildTarget() { return "windows"; }

  // The instance fields, in their declared order.
  runtime::Ref<LuaState> lua;
  runtime::Ref<flixel::FlxCamera> camTarget;
  std::string scriptName;
  bool closed = false;
  // Calls the work budget ended; at three the script is switched off.
  runtime::WorkBudget::Strikes strikes;
  runtime::Dynamic hscript;
  runtime::Ref<Map> callbacks;
  std::string lastCalledFunction;
  runtime::Ref<Map> runtimeShaders;

  // The values a hook returns to stop the game's own action or the rest of a pass; the
  // play state's hook calls compare answers against these same values.
  static runtime::Dynamic &Function_Stop, &Function_Continue, &Function_StopLua, &Function_StopHScript,
      &Function_StopAll;
  static runtime::Ref<Map> customFunctions;
  static BopkinLua* lastCalledScript;

 private:
  void setGlobals();
  void registerFunctions();
  void load();
  // Ends the interpreted code the script started (runHaxeCode), with what it runs.
  void endHaxeModule();
};

}  // namespace vortalua
