/*
 * Runs interpreted scripts inside a real play state and checks presets, failure messages, hooks,
 * calls between Lua and interpreted code, and what remains once a script ends. The fixture writes
 * script files into a temporary game folder and starts them the way the play state does. Results
 * come back through callHx() or the Lua call helper, and messages through the recorded traces,
 * which many tests clear first so that only new lines count. Tests that change shared state, such
 * as the play state instance or the sandbox root, put it back themselves.
 */
#include "vortalua/HScript.h"

#include <algorithm>

#include "runtime/sys/Sandbox.h"
#include "tea/SScript.h"
#include "vortalua/CallbackHandler.h"
#include "vortalua/LuaFixture.h"
#include "tests/support/ReachableNames.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

class HScripts : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base set-up does not end this function, so it is checked before a song is
    // started.
    if (IsSkipped()) return;
    std::filesystem::create_directories(gameFolder() / "hx");
    play("tiny");
  }
  // Writes hx/<name>.hx and returns its path.
  std::string writeHx(const std::string& name, const std::string& text) {
    // The path is relative to the game folder and is also what the script reports as its origin.
    const std::string path = "hx/" + name + ".hx";
    std::ofstream(gameFolder() / path) << text;
    return path;
  }
  // Starts a play-state script as the play state starts its own; the listed script or
  // null when it did not start.
  HScript* start(const std::string& name, const std::string& text) {
    const std::string path = writeHx(name, text);
    playState()->initHScript(path);
    // Finds the script by origin, which for a script file is its path. One that failed is not in
    // the list, so the result is null.
    for (const Dynamic& v : playState()->hscriptArray->items)
      if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) return s;
    return nullptr;
  }
  static Dynamic callHx(HScript& script, const std::string& fn, std::vector<Dynamic> args = {}) {
    auto record = script.call(Dynamic(fn), Dynamic(runtime::make<runtime::Array>(std::move(args))));
    // A failed call fails the test with the record's text, so tests that expect a failure use
    // call() directly.
    EXPECT_TRUE(record && record->succeeded) << (record ? record->toString() : "no record");
    return record ? record->returnValue : Dynamic();
  }
  // The Lua script's debug switch, so reports that are not forced are shown.
  static void debugMode(BopkinLua& lua) {
    // Both steps are needed: the switch is a variable of one Lua script, and reports look at the
    // script that was called last.
    lua.set("luaDebugMode", Dynamic(true));
    BopkinLua::lastCalledScript = &lua;
  }
};

// One array carries all the answers out of the script, and the indexes below follow its order.
TEST_F(HScripts, APlayStateScriptFindsItsPresetsAndItsOnCreateRuns) {
  HScript* script = start("presets", R"(
    var made = false;
    function onCreate() {
      made = true;
      setVar('shared', FlxColor.RED);
    }
    function check() {
      return [game == PlayState.instance, buildTarget, Function_Stop, FlxColor.fromRGB(255, 0, 0),
              getVar('shared'), removeVar('shared'), removeVar('shared'), getVar('shared'), made,
              this.origin, Countdown.GO, parentLua];
    }
  )");
  ASSERT_TRUE(script);
  EXPECT_TRUE(traced("initialized sscript interp successfully: hx/presets.hx"));
  // The result is held by reference, because the script may keep nothing that refers to the array
  // after the call.
  auto r = held<runtime::ArrayBase>(callHx(*script, "check"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->at(0), Dynamic(true));
  EXPECT_EQ(r->at(1).toString(), "windows");
  EXPECT_EQ(r->at(2), BopkinLua::Function_Stop);
  // Red 255 with green and blue 0 gives 0xFFFF0000, the upper FF being full alpha. FlxColor.RED,
  // stored through setVar in onCreate, has the same value.
  EXPECT_EQ(r->at(3).toInt(), int(0xFFFF0000));
  EXPECT_EQ(r->at(4).toInt(), int(0xFFFF0000));
  // Array elements are evaluated in order, so the first removeVar finds the variable, the second
  // does not, and the getVar after them gives null.
  EXPECT_EQ(r->at(5), Dynamic(true));
  EXPECT_EQ(r->at(6), Dynamic(false));
  EXPECT_TRUE(r->at(7).isNull());
  EXPECT_EQ(r->at(8), Dynamic(true));
  EXPECT_EQ(r->at(9).toString(), "hx/presets.hx");
  EXPECT_EQ(r->at(10).toString(), "GO");
  // A play-state script has no owning Lua script, so its parentLua is null.
  EXPECT_TRUE(r->at(11).isNull());
}

// Covers the stages at which a start can fail: two parse errors, an error of the top level and an
// error in onCreate. Each must give its own message and leave the script unlisted and
// unregistered.
TEST_F(HScripts, ScriptsThatFailToStartAreReportedAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"unparsable", "function ( {", "ERROR ON LOADING (hx/unparsable.hx): "},
      {"unclosed", "function onCreate() {\n  var x = 1;\n", "ERROR ON LOADING (hx/unclosed.hx): "},
      {"throwsAtTop", "throw 'top failed';", "ERROR (hx/throwsAtTop.hx) - "},
      {"throwsInOnCreate", "function onCreate() { throw 'first line\\nsecond line'; }",
       "ERROR (hx/throwsInOnCreate.hx: onCreate) - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    traces.clear();
    EXPECT_EQ(start(c.name, c.text), nullptr);
    EXPECT_TRUE(traced(c.line));
    // Exactly one line may mention an error, so a failure reported at two levels would be caught.
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& t) { return t.find("ERROR") != std::string::npos; }),
              1);
    // The doubled backslash reaches the script as \n, making a two-line error of which only the
    // first line may be shown.
    EXPECT_FALSE(traced("second line"));
    // The registry knows a file script by its path, and a leftover entry would show here.
    EXPECT_FALSE(tea::SScript::global()->exists(Dynamic(std::string("hx/") + c.name + ".hx")));
  }
  EXPECT_TRUE(traced("failed to initialize sscript interp!!! (hx/throwsInOnCreate.hx)"));
  EXPECT_EQ(playState()->hscriptArray->length(), 0);
  // A script without onCreate stays listed, with no trace line.
  traces.clear();
  // Same fixture after four failures: a good script still starts, and having no onCreate is not a
  // failure.
  EXPECT_TRUE(start("quiet", "var x = 1;"));
  EXPECT_FALSE(traced("initialized sscript interp"));
}

// A hook that fails names its script and the hook: a script from a file by its path, one
// a script made from code text by the script that made it.
TEST_F(HScripts, AFailingHookNamesItsScript) {
  ASSERT_TRUE(start("failsInUpdate", "function onUpdate(elapsed) { throw 'update broke'; }"));
  // The inner script is built from text with a null parent while hx/maker.hx is running, which is
  // where it gets its origin.
  ASSERT_TRUE(start("maker", R"(
    import vortalua.HScript;
    function onCreate() {
      game.hscriptArray.push(new HScript(null, "function onUpdate(elapsed) { throw 'made broke'; }"));
    }
  )"));
  // Drops the lines from starting up, so the checks below see only what the frames print.
  traces.clear();
  // Each frame calls onUpdate, so both scripts fail through the ordinary hook path and not through
  // a direct call.
  frames(3);
  EXPECT_TRUE(traced("ERROR (hx/failsInUpdate.hx: onUpdate) - update broke")) << ::testing::PrintToString(traces);
  EXPECT_TRUE(traced("ERROR (hx/maker.hx: onUpdate) - made broke")) << ::testing::PrintToString(traces);
  // A script without an origin could put the word null into its message.
  EXPECT_FALSE(traced("null")) << ::testing::PrintToString(traces);
}

// The file is placed in the mod's folder but asked for by its short path, so the lookup through
// the mod is tested as well.
TEST_F(HScripts, APathStartsOnceAndHooksReachTheScript) {
  std::filesystem::create_directories(gameFolder() / "mods/playtest/hx");
  std::ofstream(gameFolder() / "mods/playtest/hx/hooked.hx") << R"(
    var beats = 0;
    function onBeatHit() { beats++; }
    function onPause() { return Function_Stop; }
    function count() { return beats; }
  )";
  // Found in the current mod's folder, under the path it was found at.
  EXPECT_TRUE(playState()->startHScriptsNamed("hx/hooked.hx"));
  // False both for a path that is already running and for one that does not exist; the list length
  // then shows that no second copy was added.
  EXPECT_FALSE(playState()->startHScriptsNamed("hx/hooked.hx"));
  EXPECT_FALSE(playState()->startHScriptsNamed("hx/missing.hx"));
  ASSERT_EQ(playState()->hscriptArray->length(), 1);
  auto* script = playState()->hscriptArray->at(0).as<HScript>();
  ASSERT_TRUE(script);
  playState()->callOnScripts("onBeatHit");
  playState()->callOnScripts("onBeatHit");
  // The hook was called twice by hand and the song has run no frames here, so the counter is 2.
  EXPECT_EQ(callHx(*script, "count").toInt(), 2);
  // What a hook returns travels back through callOnScripts, which is how a script can stop the
  // pause.
  EXPECT_EQ(playState()->callOnScripts("onPause"), BopkinLua::Function_Stop);
}

// The Lua functions share one module: first() defines the interpreted functions and the rest call
// them, so the order of the calls below matters.
TEST_F(HScripts, LuaRunsInterpretedCodeOfItsOwn) {
  auto lua = run("runner", R"(
    function first()
      return runHaxeCode([[
        function twice(n) { return n * 2; }
        function plusBase(n) { return n + base; }
        function sprite() { return new FlxSprite(); }
        function list() { return [1, 2, 3]; }
        function boom() { throw 'bad\nworse'; }
        'top';
      ]])
    end
    function again() return runHaxeCode("'other code';") end
    function withFunction() return runHaxeCode('', nil, 'twice', {21}) end
    function withValues() return runHaxeCode('', {base = 5}, 'plusBase', {1}) end
    function objectResult() return runHaxeCode('', nil, 'sprite') end
    function listResult() local t = runHaxeCode('', nil, 'list') return #t end
    function missing() return runHaxeCode('', nil, 'nothingHere') end
    function define() return runHaxeCode('') end
    function viaFunction(name, args) return runHaxeFunction(name, args) end
  )");
  EXPECT_EQ(call(*lua, "first").toString(), "top");
  // The code argument of later calls is not run: the first code's value comes back.
  EXPECT_EQ(call(*lua, "again").toString(), "top");
  // twice(21) is 42. The empty code text is ignored because the module already exists, and only
  // the named function runs.
  EXPECT_EQ(call(*lua, "withFunction").toFloat(), 42);
  auto* hx = lua->hscript.as<HScript>();
  ASSERT_TRUE(hx);
  // Code owned by a Lua script reports under the path of that Lua script.
  EXPECT_EQ(hx->origin.toString(), "lua/runner.lua");
  // The table sets base to 5 before the call, so plusBase(1) gives 6.
  EXPECT_EQ(call(*lua, "withValues").toFloat(), 6);
  // An object result gives Lua nothing, a list a table.
  EXPECT_TRUE(call(*lua, "objectResult").isNull() || call(*lua, "objectResult") == BopkinLua::Function_Continue);
  // The Lua function returns the length of the table it received, 3 for [1, 2, 3].
  EXPECT_EQ(call(*lua, "listResult").toFloat(), 3);
  // Messages of a Lua script's own code are not forced, so the traces expected below need the
  // switch.
  debugMode(*lua);
  traces.clear();
  // A missing function is reported, and the call falls back to the value of the module's top
  // level.
  EXPECT_EQ(call(*lua, "missing").toString(), "top");
  EXPECT_TRUE(traced("lua/runner.lua - No HScript function named: nothingHere"));
  traces.clear();
  Dynamic failed = call(*lua, "viaFunction", {Dynamic("boom"), Dynamic(runtime::make<runtime::Array>())});
  // The failed call gives Lua nothing, which the call helper may show as null or as
  // Function_Continue.
  EXPECT_TRUE(failed.isNull() || failed == BopkinLua::Function_Continue);
  EXPECT_TRUE(traced("ERROR (lua/runner.lua: boom) - bad"));
  // Neither the raw string nor Lua's long brackets touch the \n in 'bad\nworse', so the
  // interpreter makes it a line break and the second line must be dropped.
  EXPECT_FALSE(traced("worse"));
  auto args = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(4)});
  EXPECT_EQ(call(*lua, "viaFunction", {Dynamic("twice"), Dynamic(args)}).toFloat(), 8);
}

// A failed build must not block later ones: the module field stays null, so the next call builds a
// new module.
TEST_F(HScripts, CodeThatFailsToBuildLeavesTheLuaScriptWithoutOne) {
  auto lua = run("broken", R"(
    function bad() return runHaxeCode('function ( {') end
    function good() return runHaxeCode("'rebuilt';") end
  )");
  debugMode(*lua);
  traces.clear();
  call(*lua, "bad");
  // The parse error is raised out of runHaxeCode and shows up as a failed Lua callback.
  EXPECT_TRUE(traced("CALLBACK ERROR!"));
  EXPECT_TRUE(lua->hscript.isNull());
  // A script made from text is looked up in the registry by that text.
  EXPECT_EQ(tea::SScript::global()->exists(Dynamic("function ( {")), false);
  EXPECT_EQ(call(*lua, "good").toString(), "rebuilt");
}

TEST_F(HScripts, LibrariesImportedFromLuaReachLaterScripts) {
  auto lua = run("importer", R"(
    function import(name, package) addHaxeLibrary(name, package) end
    function use() return runHaxeCode("FlxMath.lerp(0, 10, 0.5);") end
  )");
  // Nothing may be defined for an unknown class, not even a null.
  call(*lua, "import", {Dynamic("NoSuchClass"), Dynamic("nowhere")});
  EXPECT_FALSE(tea::SScript::globalVariables()->exists(Dynamic("NoSuchClass")));
  call(*lua, "import", {Dynamic("FlxMath"), Dynamic("flixel.math")});
  // Halfway between 0 and 10 is 5. The module is built only now, after the import, so it gets
  // FlxMath from the shared variables.
  EXPECT_EQ(call(*lua, "use").toFloat(), 5);
  HScript* later = start("later", "function mid() { return FlxMath.lerp(2, 4, 0.5); }");
  ASSERT_TRUE(later);
  // This script never imported FlxMath itself; halfway between 2 and 4 is 3.
  EXPECT_EQ(callHx(*later, "mid").toFloat(), 3);
  // The shared variables belong to no single script, so the import is taken out again before the
  // next part and later tests.
  tea::SScript::globalVariables()->remove(Dynamic("FlxMath"));
  // The interpreted scripts' own import defines the name here only, none when unknown.
  HScript* own = start("own", R"(
    function go() {
      addHaxeLibrary('FlxPoint', 'flixel.math');
      addHaxeLibrary('Nothing');
      return [FlxPoint != null, Nothing];
    }
  )");
  ASSERT_TRUE(own);
  auto r = held<runtime::ArrayBase>(callHx(*own, "go"));
  EXPECT_EQ(r->at(0), Dynamic(true));
  // The name is defined and holds null, so reading it in the script is not an error.
  EXPECT_TRUE(r->at(1).isNull());
  EXPECT_FALSE(tea::SScript::globalVariables()->exists(Dynamic("FlxPoint")));
}

// One Lua script starts before the function is registered and one after it, because the two
// receive it by different routes.
TEST_F(HScripts, CallbacksGivenToLuaEndWithTheScriptThatGaveThem) {
  auto early = run("early", "function go() return hxTwice(4) end");
  HScript* giver = start("giver", R"(
    function onCreate() {
      createGlobalCallback('hxTwice', function(n) { return n * 2; });
      createCallback('hxLocal', function() { return 1; });
    }
  )");
  ASSERT_TRUE(giver);
  // Binding reaches the Lua script that was already open: hxTwice(4) is 8.
  EXPECT_EQ(call(*early, "go").toFloat(), 8);
  auto late = run("late", "function go() return hxTwice(5) end");
  // A script started afterwards finds the function in customFunctions: hxTwice(5) is 10.
  EXPECT_EQ(call(*late, "go").toFloat(), 10);
  // A play-state script has no Lua script of its own to give a local function to.
  debugMode(*late);
  traces.clear();
  // A second onCreate repeats the message with the debug switch on. It also registers a new
  // hxTwice over the first, so destroy() below has to recognise the later of two functions given.
  callHx(*giver, "onCreate");
  EXPECT_TRUE(traced("createCallback (hxLocal): 3rd argument is null"));
  giver->destroy();
  EXPECT_FALSE(BopkinLua::customFunctions->exists(Dynamic("hxTwice")));
  EXPECT_EQ(CallbackHandler::global("hxTwice"), nullptr);
  Dynamic after = call(*late, "go");
  // With the function gone, the Lua call fails and the helper gives the value for going on.
  EXPECT_TRUE(after == BopkinLua::Function_Continue) << after.toString();
}

TEST_F(HScripts, AStoppedLuaScriptEndsItsInterpretedScript) {
  auto lua = run("owner", "function go() return runHaxeCode('1 + 1;') end");
  EXPECT_EQ(call(*lua, "go").toFloat(), 2);
  // The reference keeps the object alive past stop(), so its state can still be read.
  runtime::Ref<HScript> hx(lua->hscript.as<HScript>());
  ASSERT_TRUE(hx);
  lua->stop();
  EXPECT_TRUE(hx->destroyed());
  // The pointer back to the Lua script is cleared, so code still holding the interpreted script
  // cannot follow it to an ended owner.
  EXPECT_EQ(hx->parentLua, nullptr);
  EXPECT_TRUE(lua->hscript.isNull());
}

// The module starts a timer and the Lua script then fails. If the module outlived that failure,
// the timer would set timerRan.
TEST_F(HScripts, ALuaScriptThatFailsToLoadEndsTheInterpretedCodeItStarted) {
  auto lua = run("failing", R"(
    runHaxeCode("new FlxTimer().start(0.01, function(t) setVar('timerRan', true));")
    error('broken'))");
  EXPECT_TRUE(lua->hscript.isNull());
  // Gives the 0.01 second timer frames in which it would fire.
  frames(5);
  EXPECT_FALSE(playState()->variables->exists(Dynamic("timerRan")));
  // Stopped, a script that did not load leaves nothing behind either.
  lua->stop();
}

TEST_F(HScripts, PresetFunctionsWithoutAPlayStateFailAsScriptErrors) {
  HScript* script = start("later", "function put() { setVar('a', 1); } function show() { debugPrint('hi'); }");
  ASSERT_TRUE(script);
  // Holds the script while the play state is taken away and put back.
  runtime::Ref<HScript> keep(script);
  states::PlayState* saved = states::PlayState::instance;
  states::PlayState::instance = nullptr;
  auto record = keep->call(Dynamic("put"));
  // Restored before the first check, so that a failing assertion cannot leave the other tests
  // without a play state.
  states::PlayState::instance = saved;
  ASSERT_TRUE(record);
  // The missing play state must come back as a failed call with an exception in its record, not as
  // a crash.
  EXPECT_FALSE(record->succeeded);
  EXPECT_FALSE(record->exceptions->items.empty());
  traces.clear();
  // The same script works again once the play state is back.
  callHx(*keep, "show");
  EXPECT_TRUE(traced("hi"));
}

// Each script function wraps one file operation, so an attempt succeeds or fails as a whole call.
TEST_F(HScripts, ThePresetFileClassesWriteOnlyInsideTheModsFolder) {
  HScript* script = start("files", R"(
    function write(path) { File.saveContent(path, 'text'); }
    function list(path) { return FileSystem.readDirectory(path); }
    function remove(path) { FileSystem.deleteFile(path); }
    function read(path) { return File.getContent(path); }
    function sys() { return Sys; }
  )");
  ASSERT_TRUE(script);
  // The engine's own limit is the folder the game starts in; here that is the test's.
  const std::filesystem::path engineRoot = runtime::sys::Sandbox::root();
  // Moves the limit to the test's folder; it is shared by the process and is set back below.
  runtime::sys::Sandbox::setRoot(gameFolder());
  auto attempt = [&](const char* fn, const std::string& path) {
    auto record =
        script->call(Dynamic(fn), Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(path)})));
    // Reports only whether the call succeeded, since a refused operation reaches the script as an
    // error.
    return record && record->succeeded;
  };
  EXPECT_TRUE(attempt("write", "mods/playtest/written.txt"));
  EXPECT_TRUE(std::filesystem::exists(gameFolder() / "mods/playtest/written.txt"));
  EXPECT_EQ(callHx(*script, "read", {Dynamic("mods/playtest/written.txt")}).toString(), "text");
  // The three paths are a file beside the mods folder, one that climbs out of it and an absolute
  // one.
  for (const char* outside : {"outside.txt", "mods/../outside.txt", "/tmp/vorta-hx-outside.txt"})
    EXPECT_FALSE(attempt("write", outside)) << outside;
  EXPECT_FALSE(std::filesystem::exists(gameFolder() / "outside.txt"));
  // From the game folder, mods/.. is the folder itself and the second .. leaves it.
  EXPECT_FALSE(attempt("list", "mods/../.."));
  EXPECT_FALSE(attempt("read", "/etc/hostname"));
  // The script's own file lies inside the game folder but outside mods, so deleting it is refused
  // and the file must remain.
  EXPECT_FALSE(attempt("remove", "hx/files.hx"));
  EXPECT_TRUE(std::filesystem::exists(gameFolder() / "hx/files.hx"));
  EXPECT_TRUE(attempt("remove", "mods/playtest/written.txt"));
  runtime::sys::Sandbox::setRoot(engineRoot);
  // The system class a script is given launches no process and runs no shell.
  runtime::Object* sys = callHx(*script, "sys").asObject();
  ASSERT_TRUE(sys);
  for (const char* member : {"command", "exit", "process", "execute"}) EXPECT_FALSE(sys->hasField(member)) << member;
}

// Needs no fixture, as it only asks the class registry. The first list holds instance members and
// the second static ones, and an empty result means that each name was found.
TEST(HScriptNames, EveryMemberTheInterpretedScriptHostNamesIsReachable) {
  EXPECT_EQ(tests::unreachableNames({
                {"vortalua.HScript",
                 {"parentLua", "origin", "preset", "destroy", "executeCode", "executeFunction"},
                 {"implement", "initHaxeModule", "initHaxeModuleCode"}},
            }),
            "");
}

// The function groups a script hands a Lua script, by the script or by its Lua state; the
// Lua script can then call them.
TEST_F(HScripts, FunctionGroupsAreGivenToALuaScriptByName) {
  auto lua = run("takes", "function noop() end");
  ASSERT_TRUE(lua);
  // The Lua script started with this function, so it is removed first; otherwise its presence
  // later would prove nothing.
  lua->callbacks->remove(Dynamic("runHaxeCode"));
  // Passes the Lua state to one call and the Lua script to the other. The string "lua" is refused,
  // and its text ends the expected message.
  EXPECT_EQ(tests::runScript(R"S(
    Type.resolveClass("vortalua.HScript").implement(lua.lua);
    Type.resolveClass("backend.DiscordClient").addLuaCallbacks(lua);
    var refused = try { Type.resolveClass("vortalua.HScript").implement("lua"); "taken"; } catch (e:Dynamic) Std.string(e);
    lua.callbacks.exists("runHaxeCode") + " " + refused;
  )S",
                             {{"lua", Dynamic(static_cast<runtime::Object*>(lua.get()))}}),
            "true HScript.implement: expected an open Lua state or Lua script, got lua");
}

}  // namespace
}  // namespace vortalua::testing
