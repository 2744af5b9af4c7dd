/*
 * Runs one Lua script for the game and ties its life to the play state's script list. Construction
 * opens a state, joins the list, fills in globals, binds functions, runs the file and calls
 * onCreate; later hooks enter through call. The static helpers take no script argument and act for
 * lastCalledScript, which load and call set before any Lua code runs. Work and memory limits can
 * switch a script off through stop, which takes it out of the list and closes its state. The
 * registration at the end opens the class to scripts by name.
 */
#include "vortalua/BopkinLua.h"

#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/WeekData.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxColor.h"
#include "lime/app/Backend.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptObjects.h"
#include "runtime/ScriptOutput.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/Sandbox.h"
#include "states/MainMenuState.h"
#include "states/PlayState.h"
#include "vortalua/CallbackHandler.h"
#include "vortalua/CustomSubstate.h"
#include "vortalua/DeprecatedFunctions.h"
#include "vortalua/ExtraFunctions.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/HScript.h"
#include "vortalua/LuaFunctions.h"
#include "vortalua/LuaLoader.h"
#include "vortalua/LuaValue.h"
#include "vortalua/LuaUtils.h"
#include "vortalua/ReflectionFunctions.h"
#include "vortalua/ShaderFunctions.h"
#include "vortalua/TextFunctions.h"
#include "vortalua/TweenFunctions.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Dynamic;
using runtime::Ref;

namespace {
Dynamic& marker(const char* text) {
  // Leaked on purpose: statics of other classes compare against these at exit.
  return *new Dynamic(text);
}
}  // namespace

// setGlobals hands these to each script under the same names, so a hook can return one and call
// passes it on as its result.
Dynamic& BopkinLua::Function_Stop = marker("##VORTALUA_FUNCTIONSTOP");
Dynamic& BopkinLua::Function_Continue = marker("##VORTALUA_FUNCTIONCONTINUE");
Dynamic& BopkinLua::Function_StopLua = marker("##VORTALUA_FUNCTIONSTOPLUA");
Dynamic& BopkinLua::Function_StopHScript = marker("##VORTALUA_FUNCTIONSTOPHSCRIPT");
Dynamic& BopkinLua::Function_StopAll = marker("##VORTALUA_FUNCTIONSTOPALL");
// Functions offered to every script. registerFunctions binds the entries it finds while a script
// is being built.
Ref<BopkinLua::Map> BopkinLua::customFunctions = runtime::make<BopkinLua::Map>();
// Borrowed, not owned: load and call point it at the script about to run, and that script's
// destructor clears it so it cannot dangle.
BopkinLua* BopkinLua::lastCalledScript = nullptr;

namespace {

// Null while the settings are not there yet, so a script built that early gets null globals
// instead of a crash.
Dynamic setting(const char* name) {
  auto& data = backend::ClientPrefs::data;
  return data ? data->getField(name) : Dynamic();
}
Dynamic chart(const char* field) { return backend::Records::get(states::PlayState::SONG, field); }
// Null for a missing list or a place outside it: with three entries, -1 and 3 both give null while
// 0 to 2 give the entry.
Dynamic entry(const runtime::ArrayBase* list, int index) {
  return list && index >= 0 && index < list->length() ? list->at(index) : Dynamic();
}
}  // namespace

BopkinLua::BopkinLua() = default;

BopkinLua::BopkinLua(const Dynamic& name) {
  // References to this object are taken and dropped while it is still being built, for example in
  // call during onCreate; the hold keeps the last drop from deleting it before the constructor
  // returns.
  runtime::ConstructionHold hold(*this);
  runtimeShaders = runtime::make<Map>();
  callbacks = runtime::make<Map>();
  scriptName = name.isNull() ? std::string() : name.toString();
  states::PlayState* game = states::PlayState::instance;
  // A script the play state has no room for gets no state and no place in the list; with closed
  // set, call answers it with the continue marker at once.
  if (game && !game->roomForScript(scriptName)) {
    closed = true;
    return;
  }
  lua = runtime::make<LuaState>(this);
  // Joins the list before anything can fail, so a script that does not load is still
  // counted (inert, with no state).
  if (game) game->luaArray->items.push_back(Dynamic(this));
  if (!lua->alive()) {
    lua.reset();
    return;
  }
  // The order matters: load runs the main chunk, whose first line may already read a global or
  // call a function.
  setGlobals();
  registerFunctions();
  load();
}

BopkinLua::~BopkinLua() {
  // Compared first, since another script may have been called since and must stay the current one.
  if (lastCalledScript == this) lastCalledScript = nullptr;
  // The interpreted script this one owns may be held elsewhere; it must not keep a
  // pointer to its ended parent.
  if (auto* script = hscript.as<HScript>()) script->destroy();
  // Closed here and not left to the reference, because another holder could keep the LuaState
  // object alive after its script is gone.
  if (lua) lua->close();
}

// Gives the script its starting values once, before its file runs. Values that change during play,
// such as score or curBeat, begin at 0, false or empty text and need a later set to follow the
// game.
void BopkinLua::setGlobals() {
  using states::PlayState;
  PlayState* game = PlayState::instance;
  // With no play state each of these reads as null, so a script can also be built outside a song.
  auto gameValue = [&](const char* name) { return game ? game->getField(name) : Dynamic(); };
  set("Function_StopLua", Function_StopLua);
  set("Function_StopHScript", Function_StopHScript);
  set("Function_StopAll", Function_StopAll);
  set("Function_Stop", Function_Stop);
  set("Function_Continue", Function_Continue);
  set("luaDebugMode", Dynamic(false));
  set("luaDeprecatedWarnings", Dynamic(true));
  set("inChartEditor", Dynamic(false));
  set("curBpm", Dynamic(backend::Conductor::bpm));
  set("bpm", chart("bpm"));
  set("scrollSpeed", chart("speed"));
  set("crochet", Dynamic(backend::Conductor::crochet));
  set("stepCrochet", Dynamic(backend::Conductor::stepCrochet));
  // Music may not be loaded yet when the script is built; the length is then 0.
  auto& music = flixel::FlxG::sound->music;
  set("songLength", Dynamic(music ? music->getLength() : 0.0));
  set("songName", chart("song"));
  set("songPath", Dynamic(backend::Paths::formatToSongPath(chart("song").isNull() ? "" : chart("song").toString())));
  set("startedCountdown", Dynamic(false));
  set("curStage", chart("stage"));
  set("isStoryMode", Dynamic(PlayState::isStoryMode));
  set("difficulty", Dynamic(PlayState::storyDifficulty));
  // Null when the difficulty's place is not in the list; the path below is then null as well, not
  // a path formed from the text of a null.
  Dynamic difficulty = entry(backend::Difficulty::list.get(), PlayState::storyDifficulty);
  set("difficultyName", difficulty);
  set("difficultyPath",
      difficulty.isNull() ? Dynamic() : Dynamic(backend::Paths::formatToSongPath(difficulty.toString())));
  set("weekRaw", Dynamic(PlayState::storyWeek));
  set("week", entry(backend::WeekData::weeksList.get(), PlayState::storyWeek));
  set("seenCutscene", Dynamic(PlayState::seenCutscene));
  set("hasVocals", chart("needsVoices"));
  for (const char* name : {"cameraX", "cameraY"}) set(name, Dynamic(0));
  set("screenWidth", Dynamic(flixel::FlxG::width));
  set("screenHeight", Dynamic(flixel::FlxG::height));
  for (const char* name :
       {"curSection", "curBeat", "curStep", "curDecBeat", "curDecStep", "score", "misses", "hits", "combo", "rating"})
    set(name, Dynamic(0));
  set("ratingName", Dynamic(""));
  set("ratingFC", Dynamic(""));
  set("version", Dynamic(runtime::StringTools::trim(runtime::String(states::MainMenuState::vortaEngineVersion))));
  for (const char* name : {"inGameOver", "mustHitSection", "altAnim", "gfSection"}) set(name, Dynamic(false));
  set("healthGainMult", gameValue("healthGain"));
  set("healthLossMult", gameValue("healthLoss"));
  set("playbackRate", gameValue("playbackRate"));
  set("instakillOnMiss", gameValue("instakillOnMiss"));
  set("botPlay", gameValue("cpuControlled"));
  set("practice", gameValue("practiceMode"));
  // Makes sixteen globals, four for each lane, from defaultPlayerStrumX0 to
  // defaultOpponentStrumY3.
  for (int i = 0; i < 4; ++i) {
    const std::string lane = std::to_string(i);
    for (const char* name :
         {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
      set(name + lane, Dynamic(0));
  }
  set("defaultBoyfriendX", gameValue("BF_X"));
  set("defaultBoyfriendY", gameValue("BF_Y"));
  set("defaultOpponentX", gameValue("DAD_X"));
  set("defaultOpponentY", gameValue("DAD_Y"));
  set("defaultGirlfriendX", gameValue("GF_X"));
  set("defaultGirlfriendY", gameValue("GF_Y"));
  set("boyfriendName", chart("player1"));
  set("dadName", chart("player2"));
  set("gfName", chart("gfVersion"));
  // The first name is the script's global, the second the settings field it is read from. They
  // differ in places, as cameraZoomOnBeat reads camZooms, so existing scripts depend on the left
  // column staying as it is.
  static const char* const kSettings[][2] = {{"downscroll", "downScroll"},
                                             {"middlescroll", "middleScroll"},
                                             {"framerate", "framerate"},
                                             {"ghostTapping", "ghostTapping"},
                                             {"hideHud", "hideHud"},
                                             {"timeBarType", "timeBarType"},
                                             {"scoreZoom", "scoreZoom"},
                                             {"cameraZoomOnBeat", "camZooms"},
                                             {"flashingLights", "flashing"},
                                             {"noteOffset", "noteOffset"},
                                             {"healthBarAlpha", "healthBarAlpha"},
                                             {"noResetButton", "noReset"},
                                             {"lowQuality", "lowQuality"},
                                             {"shadersEnabled", "shaders"}};
  for (const auto& [global, field] : kSettings) set(global, setting(field));
  set("scriptName", Dynamic(scriptName));
  set("currentModDirectory", Dynamic(backend::Mods::currentModDirectory));
  set("noteSkin", setting("noteSkin"));
  set("noteSkinPostfix", Dynamic(objects::Note::getNoteSkinPostfix()));
  set("splashSkin", setting("splashSkin"));
  set("splashSkinPostfix", Dynamic(objects::NoteSplash::getSplashSkinPostfix()));
  set("splashAlpha", setting("splashAlpha"));
  set("buildTarget", Dynamic(getBuildTarget()));
}

void BopkinLua::registerFunctions() {
  // Entries that are not functions are passed over without a message.
  for (const Dynamic& key : customFunctions->keyList())
    if (auto* fn = customFunctions->get(key).as<runtime::Function>())
      addCallback(key.toString(), Ref<runtime::Function>(fn));
  // One table tied to this script is handed to every group, so each of them registers its
  // functions through the same object.
  FunctionTable table(*this);
  LuaFunctions::implement(table);
  backend::DiscordClient::addLuaCallbacks(table);
  HScript::implement(table);
  ReflectionFunctions::implement(table);
  TextFunctions::implement(table);
  ExtraFunctions::implement(table);
  CustomSubstate::implement(table);
  ShaderFunctions::implement(table);
  DeprecatedFunctions::implement(table);
}

void BopkinLua::load() {
  // A reference of its own, so the state outlives the lua field, which the failure paths below
  // reset before they close it.
  Ref<LuaState> state = lua;
  lua_State* L = state->L();
  int status = 0;
  std::string error;
  const char* message = nullptr;
  {
    static const std::string kMainChunk = "the script's main chunk";
    // Set before the chunk runs: luaTrace, getBool and mayMake called from its top-level code look
    // the script up here.
    lastCalledScript = this;
    LuaState::Running running(*state, kMainChunk);
    // A refused run never reads the file. The script keeps its place in the list but has no state,
    // so later calls do nothing.
    if (running.refused()) {
      lua.reset();
      state->close();
      return;
    }
    status = LuaLoader::loadFile(L, scriptName);
    // The chunk is only run when it loaded; a syntax error keeps its load status and its message
    // on the stack.
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    message = status != 0 ? lua_tostring(L, 1) : nullptr;
    // Copied before the stack is cleared, since Lua owns the text and may collect it once it is
    // off the stack.
    error = message ? message : "";
    lua_settop(L, 0);
    // A chunk ended by the work budget reports that reason in place of the Lua error text.
    if (running.ended()) error = runtime::WorkBudget::message();
  }
  // Done after the running scope has closed and the stack is empty, so what the failed chunk had
  // allocated can be freed.
  if (status == LUA_ERRMEM) state->collectGarbage();
  if (status != 0 && message) {
    runtime::trace(error);
    lime::app::Backend::instance().showMessageBox("Error on lua script!", error);
    lua.reset();
    state->close();
    // What its main chunk started in interpreted code goes with it.
    endHaxeModule();
    return;
  }
  runtime::trace("lua file loaded succesfully:" + scriptName);
  // Reached only past the failure returns; a script without an onCreate function is fine, as call
  // stays silent about a missing global.
  call("onCreate", runtime::make<runtime::Array>());
}

// Looks the function up, pushes the arguments, runs it in protected mode and reads one result.
// Limits are judged only after the Lua stack is restored and the running scope has ended, because
// that step may close the state.
Dynamic BopkinLua::call(const std::string& func, const Ref<runtime::ArrayBase>& args) {
  if (closed) return Function_Continue;
  lastCalledFunction = func;
  lastCalledScript = this;
  // The name and script above are recorded even when there is no state to call into.
  if (!lua || !lua->L()) return Function_Continue;
  // Both stay alive to the end of the call even when the script stops itself in it.
  Ref<BopkinLua> self(this);
  Ref<LuaState> state = lua;
  lua_State* L = state->L();
  Dynamic result = Function_Continue;
  // Optional so that it can be ended by hand below, before anything closes the state.
  std::optional<LuaState::Running> running(std::in_place, *state, func);
  if (running->refused()) return result;
  // Calls can nest when a script function leads the game to call a hook again; restoring to this
  // height leaves the outer call's values untouched.
  const int base = lua_gettop(L);
  int status = 0;
  try {
    std::optional<LuaState::HostSide> host(std::in_place, *state);
    LuaValue::getGlobal(L, func);
    const int type = lua_type(L, -1);
    if (type != LUA_TFUNCTION) {
      // A global that is absent is normal, as scripts define only the hooks they need; one holding
      // a number or table under a hook's name is reported.
      if (type > LUA_TNIL)
        luaTrace("ERROR (" + func + "): attempt to call a " + LuaUtils::typeToString(type) + " value",
                 {.color = FlxColor::RED});
    } else {
      const int count = args ? args->length() : 0;
      // Asks for room for all arguments first, since pushing past the reserved Lua stack corrupts
      // memory. If it cannot grow, nothing runs and the result stays the continue marker.
      if (lua_checkstack(L, count + 2)) {
        for (int i = 0; i < count; ++i) LuaValue::push(L, args->at(i));
        // The host-side scope covers the game's own stack work only: it is dropped while the
        // script runs and taken again to read what came back.
        host.reset();
        status = lua_pcall(L, count, 1, 0);
        host.emplace(*state);
        // In both cases pcall left exactly one value, a result or an error, and the pop below
        // removes it.
        if (running->ended() || status == LUA_ERRMEM) {
          // The game ended the call or memory ran out: said whatever the debug switch says.
          lua_pop(L, 1);
          luaTrace(running->ended() ? runtime::WorkBudget::message()
                                    : scriptName + ": " + func + " ran out of memory and was ended",
                   {.ignoreDebugMode = true, .color = FlxColor::RED});
        } else if (status != 0) {
          // getErrorMessage also takes the error off the stack, so no pop is needed here.
          luaTrace("ERROR (" + func + "): " + getErrorMessage(status), {.color = FlxColor::RED});
        } else {
          Dynamic value = LuaValue::read(L, -1, state.get());
          // A function that returns nothing or nil keeps the continue marker, so a hook need not
          // return anything.
          if (!value.isNull()) result = value;
        }
      }
    }
  } catch (const std::exception& e) {
    runtime::trace(std::string("ERROR (") + func + "): " + e.what());
    // A C++ exception from the argument or result handling ends here and does not reach the game's
    // hook dispatch.
    result = Function_Continue;
  }
  // Restores the height on every path, including the one where an exception left arguments behind.
  lua_settop(L, base);
  const bool ended = running->ended();
  // The end flag is read just before this, as it cannot be asked for once the scope is gone.
  running.reset();
  if (status == LUA_ERRMEM) state->collectGarbage();
  if (ended) budgetEnded();
  // Skipped when the strike above has already switched the script off, so only one switched-off
  // line is shown.
  if (!closed && state->holdsTooMuch()) {
    luaTrace(runtime::ScriptMemory::switchedOffLine(scriptName), {.ignoreDebugMode = true, .color = FlxColor::RED});
    closed = true;
  }
  // The script may have set closed during its own call. Stopping waits until here, when no Lua
  // code of this call is running; a second stop after budgetEnded finds nothing left to close.
  if (closed) stop();
  return result;
}

void BopkinLua::budgetEnded() {
  // add comes first so that the strike counts even for a closed script; only the last strike goes
  // on to switch it off.
  if (!strikes.add() || closed) return;
  luaTrace(runtime::WorkBudget::switchedOffLine(scriptName), {.ignoreDebugMode = true, .color = FlxColor::RED});
  closed = true;
  stop();
}

void BopkinLua::set(const std::string& variable, const Dynamic& data) {
  lua_State* L = lua ? lua->L() : nullptr;
  // Does nothing without a state, so the game can set a value on every listed script, including
  // those that failed to load.
  if (!L) return;
  LuaState::HostSide host(*lua);
  LuaValue::push(L, data);
  LuaValue::setGlobal(L, variable);
}

// May be called more than once: each step checks whether there is still something to remove or
// close.
void BopkinLua::stop() {
  // The list may hold the last reference; without this one, erasing the entry could delete the
  // object in the middle of the method.
  Ref<BopkinLua> self(this);
  if (states::PlayState* game = states::PlayState::instance) {
    auto& items = game->luaArray->items;
    // Matched by identity, because two entries may run the same file under the same name.
    auto it = std::find_if(items.begin(), items.end(), [&](const Dynamic& v) { return v.asObject() == this; });
    if (it != items.end()) items.erase(it);
  }
  closed = true;
  if (lua) {
    lua->close();
    lua.reset();
  }
  endHaxeModule();
  // Drops the object count kept under this script's name, which mayMake adds to.
  runtime::ScriptObjects::forget(scriptName);
}

void BopkinLua::endHaxeModule() {
  if (auto* script = hscript.asObject()) {
    // Marked inactive before destroy runs, so anything that checks the flag during the teardown
    // already sees it as ended. The field is cleared last, which makes a repeated call harmless.
    script->setField("active", Dynamic(false));
    script->callMethod("destroy", {});
    hscript = Dynamic();
  }
}

std::optional<std::string> BopkinLua::findScript(std::string file, const std::string& ext) {
  using backend::GameFiles;
  // The extension is added only when absent: with ".lua", both "intro" and "intro.lua" look for
  // intro.lua.
  if (!runtime::StringTools::endsWith(file, ext)) file += ext;
  std::optional<std::string> found;
  if (GameFiles::exists(file))
    found = file;
  else if (std::string modded = backend::Paths::modFolders(file); GameFiles::exists(modded))
    found = modded;
  else if (GameFiles::exists("assets/" + file))
    found = "assets/" + file;
  // Scripts name these files: whatever they name runs only from inside the game folder.
  if (found) try {
      runtime::sys::Sandbox::checkNamedFile(*found, "findScript");
    } catch (const runtime::ScriptError& e) {
      // A path the check refuses is reported in debug mode and then treated like a file that was
      // not found.
      luaTrace(e.what(), {.color = FlxColor::RED});
      return std::nullopt;
    }
  return found;
}

// Takes the error value off the stack as it reads it, so it must be called once, straight after a
// failed call. An empty or unreadable message falls back to a name for the status.
std::string BopkinLua::getErrorMessage(int status) {
  lua_State* L = lua ? lua->L() : nullptr;
  if (L) {
    const char* text = lua_tostring(L, -1);
    // Copied into a string before the pop, after which Lua may free the text.
    std::string message = text ? std::string(runtime::StringTools::trim(runtime::String(text)).view()) : std::string();
    lua_pop(L, 1);
    if (!message.empty()) return message;
  }
  switch (status) {
    case LUA_ERRRUN:
      return "Runtime Error";
    case LUA_ERRMEM:
      return "Memory Allocation Error";
    case LUA_ERRERR:
      return "Critical Error";
    default:
      return "Unknown Error";
  }
}

void BopkinLua::addLocalCallback(const std::string& name, const Ref<runtime::Function>& func) {
  // Kept in the script's own map, so two scripts can hold different functions under one name. The
  // shared map then gets the name with an empty function, leaving the dispatcher to look in the
  // script.
  if (callbacks) callbacks->set(Dynamic(name), Dynamic(func));
  CallbackHandler::setGlobal(name, {});
  if (lua) CallbackHandler::bind(*lua, name);
}

void BopkinLua::addCallback(const std::string& name, const Ref<runtime::Function>& func) {
  // Stored even when this script has no state; only the binding needs one.
  CallbackHandler::setGlobal(name, func);
  if (lua) CallbackHandler::bind(*lua, name);
}

bool BopkinLua::mayMake(const Map& tags, const std::string& tag, const char* function) {
  BopkinLua* script = lastCalledScript;
  // Checked before admit, so replacing a tag does not use up any of the script's count. With no
  // current script there is nobody to charge, and the object is allowed.
  if (!script || tags.exists(Dynamic(tag))) return true;
  if (runtime::ScriptObjects::admit(script->scriptName)) return true;
  // The line comes back empty when the refusal has been told already, which keeps a script that
  // creates objects every frame from flooding the log.
  if (std::string line = runtime::ScriptObjects::refusalLine(script->scriptName, function); !line.empty())
    luaTrace(line, {.ignoreDebugMode = true, .color = FlxColor::RED});
  return false;
}

// Reads the global from the script called last, not from one the caller names. No script or no
// state counts as false.
bool BopkinLua::getBool(const std::string& variable) {
  BopkinLua* script = lastCalledScript;
  lua_State* L = script && script->lua ? script->lua->L() : nullptr;
  if (!L) return false;
  LuaState::HostSide host(*script->lua);
  LuaValue::getGlobal(L, variable);
  Dynamic value = LuaValue::read(L, -1, nullptr);
  lua_pop(L, 1);
  // Compared as text, so the boolean true and the string "true" both count, while a missing global
  // or the number 1 does not.
  return value.toString() == "true";
}

void BopkinLua::luaTrace(const std::string& text, const TraceOptions& options) {
  // Both switches are the script's own globals: luaDebugMode starts false and
  // luaDeprecatedWarnings true, so a deprecation warning shows once a script turns debug mode on.
  if (!options.ignoreDebugMode && !getBool("luaDebugMode")) return;
  if (options.deprecated && !getBool("luaDeprecatedWarnings")) return;
  // The play state's debug list writes the trace line itself. A line the game must say
  // is always said; one the script's debug mode asked for is its own output.
  if (states::PlayState* game = states::PlayState::instance)
    game->addTextToDebug(text, options.color, !options.ignoreDebugMode);
  else if (options.ignoreDebugMode || runtime::ScriptOutput::allow(text.size() + 1))
    runtime::trace(text);
}

void BopkinLua::oldTweenFunction(const std::string& tag, const std::string& vars, const Dynamic& tweenValue,
                                 double duration, const Dynamic& ease, const std::string& funcName) {
  TweenFunctions::objectTween(tag, vars, tweenValue, duration, ease, funcName);
}

// Takes the first folder that has either file, and both sources come from it: a lone .frag in a
// global mod hides a .vert of the same name further down the list.
Dynamic BopkinLua::findShaderSources(const std::string& name) {
  using backend::GameFiles;
  std::vector<std::string> folders{"mods/shaders/"};
  if (!backend::Mods::currentModDirectory.empty())
    folders.insert(folders.begin(), "mods/" + backend::Mods::currentModDirectory + "/shaders/");
  // Each one goes in front of the last: with globals A then B and current mod C, the search runs
  // B, A, C, mods/shaders.
  if (auto& globalMods = backend::Mods::globalMods)
    for (int i = 0; i < globalMods->length(); ++i)
      folders.insert(folders.begin(), "mods/" + globalMods->at(i).toString() + "/shaders/");
  // Scripts name the shader: its files are read through the scripts' path check.
  auto read = [](const std::string& path) {
    auto text = GameFiles::exists(path) ? GameFiles::tryReadText(path, "initLuaShader") : std::nullopt;
    // Ties the text to its path, since from here on the shader is passed around as source text
    // alone.
    if (text) flixel::addons::display::FlxRuntimeShader::noteSourceFile(*text, path);
    return text ? Dynamic(*text) : Dynamic();
  };
  for (const std::string& folder : folders) {
    if (!GameFiles::isDirectory(folder)) continue;
    Dynamic frag = read(folder + name + ".frag"), vert = read(folder + name + ".vert");
    if (!frag.isNull() || !vert.isNull())
      return Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{frag, vert}));
  }
  return Dynamic();
}

bool BopkinLua::initLuaShader(const std::string& name, int) {
  // A settings object that does not exist yet reads as null and counts as shaders turned off.
  if (!setting("shaders").truthy()) return false;
  // Loading the same name twice succeeds without reading the files again, so edits on disk are not
  // picked up by this script.
  if (runtimeShaders->exists(Dynamic(name))) {
    luaTrace("Shader " + name + " was already initialized!");
    return true;
  }
  Dynamic sources = findShaderSources(name);
  if (sources.isNull()) {
    luaTrace("Missing shader " + name + " .frag AND .vert files!", {.color = FlxColor::RED});
    return false;
  }
  // Only the source pair is stored; no shader is built at this point.
  runtimeShaders->set(Dynamic(name), sources);
  return true;
}

}  // namespace vortalua

VORTA_REGISTER(vortalua::BopkinLua, "vortalua.BopkinLua", runtime::Object) {
  using runtime::arg;
  using runtime::Dynamic;
  using vortalua::BopkinLua;
  // By hand: no arguments is an empty instance, while a null name still opens a script
  // state, and descriptors cannot tell a left-out argument from a null one.
  b.ctor([](runtime::Args a) {
     // Only a name given as text is checked, and before the constructor runs, as that would
     // already load and execute the file.
     if (!a.empty() && a[0].isString()) runtime::sys::Sandbox::checkNamedFile(a[0].toString(), "new BopkinLua");
     return Dynamic(static_cast<runtime::Object*>(a.empty() ? new BopkinLua() : new BopkinLua(a[0])));
   })
      .prop(
          "lua", [](BopkinLua& s) { return Dynamic(static_cast<runtime::Object*>(s.lua.get())); },
          [](BopkinLua& s, const Dynamic& v) {
            // Scripts can let go of the state but not put another in its place: any value except
            // null is ignored.
            if (v.isNull()) s.lua.reset();
          })
      .field("camTarget", &BopkinLua::camTarget)
      .field("scriptName", &BopkinLua::scriptName)
      .field("closed", &BopkinLua::closed)
      .field("hscript", &BopkinLua::hscript)
      .field("callbacks", &BopkinLua::callbacks)
      .field("lastCalledFunction", &BopkinLua::lastCalledFunction)
      .field("runtimeShaders", &BopkinLua::runtimeShaders)
      .method("set", &BopkinLua::set)
      .method("call", &BopkinLua::call, arg("func"), arg("args") = nullptr)
      .method("stop", &BopkinLua::stop)
      .method(
          "findScript",
          [](BopkinLua&, const std::string& scriptFile, const std::string& ext) {
            // Exposed on instances although the C++ function is static; the instance is not used.
            return BopkinLua::findScript(scriptFile, ext);
          },
          arg("scriptFile"), arg("ext") = ".lua")
      .method("initLuaShader", &BopkinLua::initLuaShader, arg("name"), arg("glslVersion") = 120)
      .method("getErrorMessage", &BopkinLua::getErrorMessage)
      .method("oldTweenFunction", &BopkinLua::oldTweenFunction, arg("tag"), arg("vars"), arg("tweenValue"),
              arg("duration"), arg("ease"), arg("funcName"))
      .method("addLocalCallback", &BopkinLua::addLocalCallback, arg("name"), arg("func"))
      .staticField("Function_Stop", &BopkinLua::Function_Stop)
      .staticField("Function_Continue", &BopkinLua::Function_Continue)
      .staticField("Function_StopLua", &BopkinLua::Function_StopLua)
      .staticField("Function_StopHScript", &BopkinLua::Function_StopHScript)
      .staticField("Function_StopAll", &BopkinLua::Function_StopAll)
      .staticField("customFunctions", &BopkinLua::customFunctions)
      .staticProp(
          "lastCalledScript", [] { return Dynamic(static_cast<runtime::Object*>(BopkinLua::lastCalledScript)); },
          [](const Dynamic& v) { BopkinLua::lastCalledScript = v.as<BopkinLua>(); })
      .staticMethod("getBool", [](std::string name) { return BopkinLua::getBool(name); })
      .staticMethod(
          "luaTrace",
          [](const std::string& text, bool ignoreCheck, bool deprecated, int color) {
            // The script's ignoreCheck is the same switch as ignoreDebugMode; naming the fields
            // keeps the two booleans from being swapped.
            BopkinLua::luaTrace(text, {.ignoreDebugMode = ignoreCheck, .deprecated = deprecated, .color = color});
          },
          arg("text"), arg("ignoreCheck") = false, arg("deprecated") = false, arg("color") = int(0xFFFFFFFF))
      .staticMethod("getBuildTarget", [] { return BopkinLua::getBuildTarget(); });
}
