/*
 * Runs small Lua scripts inside a live song and checks what reaches the host when their functions
 * are called: converted results, traced errors and the state of the script object. A script's
 * source goes through the fixture's run, and call then invokes one of its functions by name. The
 * first fixture covers value conversion, closing, budgets and file access, and the second covers
 * shader sources. Some cases change process-wide limits and put them back at the end, so the saved
 * values must be restored before a case returns.
 */
#include "vortalua/BopkinLua.h"

#include <chrono>

#include "runtime/Anon.h"
#include "vortalua/LuaFixture.h"
#include "vortalua/LuaState.h"
#include "vortalua/LuaValue.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

// Starts the "tiny" song before each case, because the cases reach into playState() for the script
// list, the shared variables and the hook pass.
class Bridge : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the song
    // would be started in a fixture that was never set up.
    if (IsSkipped()) return;
    play("tiny");
  }
};

TEST_F(Bridge, HookResultsArriveConverted) {
  auto s = run("results", R"(
    function none() end
    function no() return false end
    function zero() return 0 end
    function list() return {1, 2, 3} end
    function holes() return {[2] = 'b'} end
    function record() return {x = 1} end
    function empty() return {} end
    function keyZero() return {[0] = 'z', [1] = 'a'} end
    function huge() return {[1e9] = 1} end
    function cycle() local t = {} t.t = t return t end
  )");
  EXPECT_EQ(call(*s, "none"), BopkinLua::Function_Continue);
  // A name the script never defined gives the same answer as a function that returns nothing, so a
  // caller can invoke hooks without first asking whether they exist.
  EXPECT_EQ(call(*s, "missing"), BopkinLua::Function_Continue);
  EXPECT_EQ(call(*s, "no"), Dynamic(false));
  // Zero must stay a number: it arrives as a float and is not taken for false or for a missing
  // result.
  Dynamic zero = call(*s, "zero");
  EXPECT_TRUE(zero.isFloat());
  EXPECT_EQ(zero.toFloat(), 0);
  auto list = held<runtime::ArrayBase>(call(*s, "list"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->length(), 3);
  EXPECT_TRUE(list->at(2).isFloat());
  // Lua index 2 lands at host index 1, and the unset Lua index 1 becomes a null at host index 0
  // instead of shifting 'b' down.
  auto holes = held<runtime::ArrayBase>(call(*s, "holes"));
  ASSERT_TRUE(holes);
  EXPECT_TRUE(holes->at(0).isNull());
  EXPECT_EQ(holes->at(1).toString(), "b");
  EXPECT_EQ(call(*s, "record").get("x").toFloat(), 1);
  // An empty table could be either a list or a record; the rule checked here is that it becomes a
  // record with no fields.
  auto empty = held<runtime::Anon>(call(*s, "empty"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 0u);
  // Key 0 makes a record: it never lands at index -1.
  auto zeroKey = held<runtime::Anon>(call(*s, "keyZero"));
  ASSERT_TRUE(zeroKey);
  EXPECT_EQ(zeroKey->getField("0").toString(), "z");
  // A far key is a record, not a billion empty slots.
  EXPECT_TRUE(call(*s, "huge").as<runtime::Anon>());
  // A table holding itself converts to a bounded depth.
  Dynamic cycle = call(*s, "cycle");
  int depth = 0;
  // Each turn steps one level into the nested copy, and the loop ends where the conversion stopped
  // and left something that is not an object.
  for (Dynamic v = cycle; v.asObject(); v = v.get("t")) ++depth;
  EXPECT_LE(depth, LuaValue::kMaxDepth + 1);
}

TEST_F(Bridge, ArgumentsAndHostResultsCrossBothWays) {
  auto s = run("args", R"(
    function echo(a, b, c) return {type(a), type(b), type(c), b[2], c.k} end
    function objectResult() local v = getProperty('boyfriend') return v == nil end
  )");
  auto record = runtime::make<runtime::Anon>();
  record->setField("k", Dynamic("v"));
  // The script reports the Lua types it saw along with one value from inside each container, so
  // one call checks both directions of the conversion.
  auto out = held<runtime::ArrayBase>(call(
      *s, "echo", {Dynamic(1), Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{1, 2})), Dynamic(record)}));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->at(0).toString(), "number");
  EXPECT_EQ(out->at(1).toString(), "table");
  // The host array {1, 2} is indexed from 1 in Lua, so b[2] is its second value, 2; it is the
  // fourth item returned and therefore sits at host index 3.
  EXPECT_EQ(out->at(3).toFloat(), 2);
  EXPECT_EQ(out->at(4).toString(), "v");
  // A class instance has no Lua form: the script receives nil, not a stray stack value.
  EXPECT_EQ(call(*s, "objectResult"), Dynamic(true));
}

TEST_F(Bridge, ErrorsAreReportedAndTheHookGoesOn) {
  auto s = run("errors", R"(
    luaDebugMode = true
    onBeatHit = 5
    function broken() error('it broke') end
    function hostError() return pcall(playAnim, 'nothing here', 'idle') end
    function hostErrorText() local ok, e = pcall(playAnim, 'nothing here', 'idle') return e end
  )");
  // Unlike an undefined name, a global that holds something other than a function is reported as
  // an error, yet the caller still gets the ordinary continue value.
  EXPECT_EQ(call(*s, "onBeatHit"), BopkinLua::Function_Continue);
  EXPECT_TRUE(traced("ERROR (onBeatHit): attempt to call a number value"));
  EXPECT_EQ(call(*s, "broken"), BopkinLua::Function_Continue);
  // Prefix and message are checked separately because Lua's error() puts the script position
  // between them.
  EXPECT_TRUE(traced("ERROR (broken): "));
  EXPECT_TRUE(traced("it broke"));
  // pcall returns false and the message, and only the first of the two results comes back from
  // call; hostErrorText exists to fetch the second.
  EXPECT_EQ(call(*s, "hostError"), Dynamic(false));
  // The text is searched for and not compared whole, since raise in the dispatcher puts whatever
  // luaL_where yields in front of it.
  EXPECT_NE(call(*s, "hostErrorText").toString().find("CALLBACK ERROR! Null Object Reference"), std::string::npos);
}

TEST_F(Bridge, AMissingFileLeavesAnInertScriptInTheList) {
  // Taken before construction, because the constructor itself adds the script to the list, even
  // when the file cannot be found.
  const int before = playState()->luaArray->length();
  auto s = runtime::make<BopkinLua>(Dynamic("lua/absent.lua"));
  EXPECT_FALSE(s->lua);
  EXPECT_EQ(playState()->luaArray->length(), before + 1);
  EXPECT_EQ(call(*s, "onUpdate"), BopkinLua::Function_Continue);
}

TEST_F(Bridge, ClosingInsideAHookFinishesTheHookThenStops) {
  // Both scripts define the same hook, so the checks on b show that close() ends only the script
  // that called it.
  auto a = run("a", "function onUpdate() close() return 'done' end");
  auto b = run("b", "function onUpdate() return 'still here' end");
  // The return value comes from code after close(), so the state has to survive until the hook has
  // returned.
  EXPECT_EQ(call(*a, "onUpdate").toString(), "done");
  EXPECT_TRUE(a->closed);
  EXPECT_FALSE(a->lua);
  EXPECT_FALSE(b->closed);
  // Compares object identity: the closed script must be gone from the list that hook passes walk,
  // although the test still holds a reference to it.
  for (const Dynamic& v : playState()->luaArray->items) EXPECT_NE(v.asObject(), a.get());
  EXPECT_EQ(call(*a, "onUpdate"), BopkinLua::Function_Continue);
  EXPECT_TRUE(traced("Closing script lua/a.lua"));
}

// A script that stops itself while its own function runs, and calls more functions
// after that, must not have its state closed under it (ASan watches this).
TEST_F(Bridge, StoppingItselfMidCallKeepsTheStateUntilTheCallReturns) {
  // The script drops out of the running list at once, so isRunning gives false, while host
  // functions such as getSongPosition still answer for the rest of the call.
  auto s = run("self", R"(
    function onUpdate()
      removeLuaScript(scriptName)
      local after = getSongPosition()
      return {after ~= nil, isRunning(scriptName)}
    end
  )");
  auto out = held<runtime::ArrayBase>(call(*s, "onUpdate"));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->at(0), Dynamic(true));
  EXPECT_EQ(out->at(1), Dynamic(false));
  EXPECT_TRUE(s->closed);
  EXPECT_FALSE(s->lua);
}

TEST_F(Bridge, FunctionHandlesDieWithTheirState) {
  auto s = run("handles", "setVar('fn', function(x) return x * 2 end)");
  // The Ref keeps the function object alive past stop(), so the second call tests a handle whose
  // Lua state is gone, not a dangling pointer.
  auto fn = runtime::Ref<runtime::Function>(playState()->variables->get(Dynamic("fn")).as<runtime::Function>());
  ASSERT_TRUE(fn);
  EXPECT_EQ((*fn)(Dynamic(21)).toFloat(), 42);
  s->stop();
  // After stop() the handle gives null instead of entering the closed state; before it, the same
  // call gave 21 * 2 = 42.
  EXPECT_TRUE((*fn)(Dynamic(21)).isNull());
  playState()->variables->remove(Dynamic("fn"));
}

TEST_F(Bridge, LocalFunctionsWorkFromCoroutinesAndActForTheirOwnScript) {
  // A coroutine runs on its own lua_State, so the owner cannot be told from that pointer alone;
  // the dispatcher takes it from the LuaState stored in the closure.
  auto a = run("co", R"(
    function onUpdate()
      local co = coroutine.create(function() close() end)
      return coroutine.resume(co)
    end
  )");
  // Loaded after a, so that close() acting on the most recently loaded script would show up as b
  // being closed.
  auto b = run("other", "function onUpdate() end");
  // The true is the first result of coroutine.resume, which means that close() raised no error
  // inside the coroutine.
  EXPECT_EQ(call(*a, "onUpdate"), Dynamic(true));
  EXPECT_TRUE(a->closed);
  EXPECT_FALSE(b->closed);
}

TEST_F(Bridge, StopMarkersEndTheLuaPass) {
  // Must be loaded before "second": its marker can only keep later scripts of the pass from
  // running.
  run("first", "function onSongStart() return Function_StopLua end");
  auto second = run("second", "ran = false function onSongStart() ran = true end function wasRun() return ran end");
  EXPECT_EQ(playState()->callOnLuas("onSongStart"), BopkinLua::Function_StopLua);
  EXPECT_EQ(call(*second, "wasRun"), Dynamic(false));
  // With the third argument true the pass carries on past the stop marker, so the second script's
  // hook now runs.
  playState()->callOnLuas("onSongStart", {}, true);
  EXPECT_EQ(call(*second, "wasRun"), Dynamic(true));
}

TEST_F(Bridge, AnEndlessHookIsEndedByItsBudget) {
  // The bound is shared by the whole process. The checks below are all EXPECT, which carry on
  // after a failure, so the restore on the last line is still reached.
  const double saved = runtime::WorkBudget::bound;
  runtime::WorkBudget::bound = 0.01;
  // In caught, pcall swallows the first budget error and the script loops again, so the budget has
  // to end that second loop as well.
  auto s = run("loop", R"(
    luaDebugMode = true
    function onUpdate() while true do end end
    function caught() local ok = pcall(function() while true do end end) while true do end end
    function after() return 'alive' end
  )");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(call(*s, "onUpdate"), BopkinLua::Function_Continue);
  EXPECT_EQ(call(*s, "caught"), BopkinLua::Function_Continue);
  // The limit is deliberately loose: it checks that both hooks ended soon without depending on the
  // speed of the machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(traced("lua/loop.lua: onUpdate ran past its work budget"));
  // A spent budget ends only the call that spent it; the next call into the same state runs
  // normally.
  EXPECT_EQ(call(*s, "after").toString(), "alive");
  runtime::WorkBudget::bound = saved;
}

TEST_F(Bridge, AScriptCannotTakeAllTheMemory) {
  const size_t saved = LuaState::memoryLimit;
  // 32u << 20 is 33554432 bytes. The script keeps strings of over 1000 characters, each made
  // different by its index, so some 33 thousand of them fill the limit, long before the loop's 1e8
  // turns.
  LuaState::memoryLimit = 32u << 20;
  // Memory runs out first however slow the machine is.
  const double savedBound = runtime::WorkBudget::bound;
  runtime::WorkBudget::bound = 60;
  auto s = run("greedy", R"(
    luaDebugMode = true
    function grow() local t = {} for i = 1, 1e8 do t[i] = string.rep('x', 1000) .. i end end
    function after() collectgarbage() return 'alive' end
  )");
  EXPECT_EQ(call(*s, "grow"), BopkinLua::Function_Continue);
  EXPECT_TRUE(traced("lua/greedy.lua: grow ran out of memory"));
  // Running out of memory ends the call but not the state: once the table is unreachable, a
  // collection frees it and the script can go on.
  EXPECT_EQ(call(*s, "after").toString(), "alive");
  LuaState::memoryLimit = saved;
  runtime::WorkBudget::bound = savedBound;
}

TEST_F(Bridge, TheSandboxKeepsScriptsInTheGameFolder) {
  // The helpers wrap calls in pcall, so a false result means the function raised an error, not
  // that it merely returned nil.
  auto s = run("sandbox", R"(
    function removed()
      return {os.execute == nil, io.popen == nil, package.loadlib == nil, jit == nil, ffi == nil,
              debug.sethook == nil, string.dump == nil, os.exit == nil, package.cpath == ''}
    end
    function outside(path) return pcall(io.open, path, 'w') end
    function ffiRequire() return pcall(require, 'ffi') end
    function inside()
      local f = io.open('mods/written.txt', 'w') f:write('kept') f:close()
      return io.open('mods/written.txt'):read('*a')
    end
    function binary() return loadstring('\27LJ\2 garbage') == nil end
    function renameOut() return pcall(os.rename, 'mods/written.txt', '/tmp/out.txt') end
  )");
  auto removed = held<runtime::ArrayBase>(call(*s, "removed"));
  ASSERT_TRUE(removed);
  // The bound 9 must match the number of entries that removed() returns; the index in the message
  // tells which one failed.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(removed->at(i), Dynamic(true)) << "entry " << i;
  // Covers an absolute path, a direct step to the parent folder, and one that starts in a game
  // folder but climbs out: lua/../../escape.txt ends one level above the root.
  for (const char* path : {"/tmp/vorta-escape.txt", "../escape.txt", "lua/../../escape.txt"})
    EXPECT_EQ(call(*s, "outside", {Dynamic(path)}), Dynamic(false)) << path;
  EXPECT_EQ(call(*s, "ffiRequire"), Dynamic(false));
  // Has to run before renameOut, since it creates the file which that function then tries to move.
  EXPECT_EQ(call(*s, "inside").toString(), "kept");
  EXPECT_EQ(call(*s, "binary"), Dynamic(true));
  EXPECT_EQ(call(*s, "renameOut"), Dynamic(false));
  EXPECT_TRUE(std::filesystem::exists(gameFolder() / "mods/written.txt"));
}

TEST_F(Bridge, GlobalsDescribeTheSong) {
  auto s = run("globals", R"(
    function read()
      return {songName, songPath, curStage, Function_StopAll, luaDebugMode, scriptName, buildTarget,
              defaultPlayerStrumX0, defaultOpponentStrumY3, screenWidth, version}
    end
  )");
  // Results are checked by position, with Lua entry n at host index n - 1, so a name added in the
  // middle of the script's list shifts every later index.
  auto g = held<runtime::ArrayBase>(call(*s, "read"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->at(0).toString(), "Tiny");
  EXPECT_EQ(g->at(1).toString(), "tiny");
  EXPECT_EQ(g->at(3).toString(), "##VORTALUA_FUNCTIONSTOPALL");
  EXPECT_EQ(g->at(4), Dynamic(false));
  EXPECT_EQ(g->at(5).toString(), "lua/globals.lua");
  EXPECT_EQ(g->at(6).toString(), "windows");
  EXPECT_EQ(g->at(7).toFloat(), 0);
  EXPECT_EQ(g->at(9).toFloat(), 1280);
  EXPECT_FALSE(g->at(10).toString().empty());
}

}  // namespace
}  // namespace vortalua::testing

namespace vortalua::testing {
namespace {

class Shaders : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    if (IsSkipped()) return;
    play("tiny");
    std::filesystem::create_directories(gameFolder() / "mods/playtest/shaders");
    // Only the fragment source is written, which lets the test below tell a present half of a
    // shader from an absent one.
    std::ofstream(gameFolder() / "mods/playtest/shaders/glow.frag") << "void main() {}";
  }
};

TEST_F(Shaders, SourcesComeFromTheModFoldersOnlyWhileShadersAreOn) {
  auto s = run("shader", "luaDebugMode = true");
  setting("shaders", runtime::Dynamic(true));
  EXPECT_TRUE(s->initLuaShader("glow"));
  // The stored pair holds the fragment source at index 0 and the vertex source at index 1; glow
  // has no .vert file, so the second is null.
  auto* pair = s->runtimeShaders->get(runtime::Dynamic("glow")).as<runtime::ArrayBase>();
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->at(0).toString(), "void main() {}");
  EXPECT_TRUE(pair->at(1).isNull());
  call(*s, "noop");
  // Asking again for a known shader still succeeds, and a trace notes the repeat.
  EXPECT_TRUE(s->initLuaShader("glow"));
  EXPECT_TRUE(traced("Shader glow was already initialized!"));
  EXPECT_FALSE(s->initLuaShader("none"));
  EXPECT_TRUE(traced("Missing shader none .frag AND .vert files!"));
  EXPECT_TRUE(playState()->initLuaShader("glow"));
  setting("shaders", runtime::Dynamic(false));
  EXPECT_FALSE(playState()->initLuaShader("glow"));
  // The setting wins over earlier work: glow is already initialized in this script, but the answer
  // is false while shaders are off.
  EXPECT_FALSE(s->initLuaShader("glow"));
}

}  // namespace
}  // namespace vortalua::testing
