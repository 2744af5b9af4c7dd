// Scripts that try to hold the game: every one is ended by the work budget (or the
// memory caps) with a line naming the script and the hook, whatever luaDebugMode says,
// and the game goes on. The budget's clock is simulated: every look at it moves it on by
// a millisecond, so a 50 ms bound is about fifty checks however fast the machine is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "backend/Conductor.h"
#include "flixel/FlxG.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptObjects.h"
#include "runtime/ScriptOutput.h"
#include "runtime/WorkBudget.h"
#include "backend/CoolUtil.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "tea/SScript.h"
#include "vortalua/HScript.h"
#include "vortalua/LuaFixture.h"
#include "vortalua/LuaState.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;
using runtime::WorkBudget;

// Seconds. It only ever grows, across tests too, so tests compare differences against a starting
// value, never the number itself. Besides the two clocks, the slow game function and the link test
// move it on.
double simulated = 0;
// With this clock a bound of 0.05 is used up after about 50 looks; with slowClock, a microsecond a
// look, the same bound lasts about 50000.
double tickingClock() { return simulated += 0.001; }
// For scripts doing a great deal of cheap work that must run to its end.
double slowClock() { return simulated += 1e-6; }

// Runs the tiny song on simulated time and offers helpers to start interpreted scripts, call into
// them and count traced lines. The budget's settings are statics that outlive a test, so whatever
// a test changes has to be put back, here or in the test.
class ScriptBudget : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base set-up doesn't leave this function, so it has to be asked for before the
    // song is started.
    if (IsSkipped()) return;
    hardBound_ = WorkBudget::hardBound;
    // Set before the song starts, so that scripts started with it are already measured on
    // simulated time.
    WorkBudget::setClock(&tickingClock);
    // An output stream doesn't create folders, and startHx writes its files here.
    std::filesystem::create_directories(gameFolder() / "hx");
    play("tiny");
  }
  void TearDown() override {
    // A null clock means the real one again. The bounds are reset here too because several tests
    // raise them to 1e9 and leave them so.
    WorkBudget::setClock(nullptr);
    WorkBudget::bound = 0.05;
    WorkBudget::hardBound = hardBound_;
    LuaFixture::TearDown();
  }
  double hardBound_ = 0;
  // Writes the script, starts it as the game would and finds it again by its path. The result is
  // null when the script didn't survive its top level. It is a bare pointer into the play state's
  // list, so a test that expects the script to be switched off takes a Ref first.
  HScript* startHx(const std::string& name, const std::string& text) {
    const std::string path = "hx/" + name + ".hx";
    std::ofstream(gameFolder() / path) << text;
    playState()->initHScript(path);
    for (const Dynamic& v : playState()->hscriptArray->items)
      if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) return s;
    return nullptr;
  }
  static Dynamic callHx(HScript& script, const std::string& fn) {
    // A missing record or a failed call gives null, whose text can't match the "alive" or "done" a
    // test expects.
    auto record = script.call(Dynamic(fn), Dynamic(runtime::make<runtime::Array>()));
    return record && record->succeeded ? record->returnValue : Dynamic();
  }
  // Lines that are the text, on the debug list or not (an error line quoting it is not
  // counted).
  int count(const std::string& text) const {
    int n = 0;
    for (std::string_view t : traces) {
      // The prefix is eight characters long and is cut from the view alone, so the recorded line
      // keeps it. What remains has to equal the text exactly, which keeps lines that merely
      // contain it out of the count.
      if (t.starts_with("[debug] ")) t.remove_prefix(8);
      if (t == text) ++n;
    }
    return n;
  }
  // What reaches the console while work runs: the bytes written to standard output and
  // standard error, and the lines traced (the suppression line not counted).
  std::size_t consoleBytes(const std::function<void()>& work) {
    const std::filesystem::path file = gameFolder() / "console.txt";
    // Bytes buffered before the work are pushed to the old streams first; otherwise they would
    // land in the file and be counted as the script's.
    std::fflush(stdout);
    std::fflush(stderr);
    const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Copies of the two descriptors, kept so the real console can be put back after the work.
    const int out = ::dup(1), err = ::dup(2);
    ::dup2(into, 1);
    ::dup2(into, 2);
    ::close(into);
    traces.clear();
    work();
    // Flushed again before the streams are put back, or the tail of the script's output would go
    // to the real console and be missed.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    std::size_t bytes = std::filesystem::file_size(file);
    for (const std::string& line : traces)
      if (!line.ends_with(": output suppressed")) bytes += line.size() + 1;
    return bytes;
  }
  // Memory runs out long before time does.
  void onlyMemoryCounts() { WorkBudget::bound = WorkBudget::hardBound = 1e9; }
  // The last lines traced, for a failure's message.
  std::string lastLines() const {
    std::string out;
    // The size is tested before the subtraction because it is unsigned: 3 - 8 would wrap to a huge
    // start. With 12 lines the loop begins at 4. Each line is cut to 300 characters to keep a
    // failure readable.
    for (size_t i = traces.size() > 8 ? traces.size() - 8 : 0; i < traces.size(); ++i)
      out += traces[i].substr(0, 300) + "\n";
    return out;
  }
  // The most memory the process has held so far.
  static long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark, in KiB on Linux. It never falls, so a test can use it only as a
    // difference, and growth below an earlier peak doesn't show.
    return usage.ru_maxrss;
  }
};

// What a mod's onUpdate may do to keep the game from its next frame.
struct Attack {
  // Doubles as the script's file name and the label of a failure, so it has to be fit for a path
  // and distinct within its table.
  const char* name;
  // Depending on the test, either statements put inside a hook or a whole script.
  const char* body;
};

// Besides bare loops, the rows cover loops that catch the error meant to end them (pcall, xpcall,
// coroutines) and library calls that spin without running any Lua code. In the pattern rows the
// final c never matches, so the matcher would try each way of sharing 40 a's among the stars: 41
// ways for one star, 861 for two, and thirty stars are beyond reach. In plainFind, 500000 starting
// places each compare up to 500000 characters before failing.
const Attack kLuaAttacks[] = {
    {"plain", "while true do end"},
    {"numeric", "for i = 1, 1e12 do end"},
    {"pcall", "while true do pcall(function() while true do end end) end"},
    {"xpcall", "while true do xpcall(function() while true do end end, function(e) return e end) end"},
    {"xpcallHandler", "while true do xpcall(error, function() while true do end end) end"},
    {"resume", "while true do coroutine.resume(coroutine.create(function() while true do end end)) end"},
    {"wrap", "while true do pcall(coroutine.wrap(function() while true do end end)) end"},
    {"yielding", "local co = coroutine.wrap(function() while true do coroutine.yield() end end) while true do co() end"},
    {"find", "string.find(('a'):rep(40) .. 'b', ('a*'):rep(30) .. 'c')"},
    {"match", "string.match(('a'):rep(40) .. 'b', ('a*'):rep(30) .. 'c')"},
    {"gmatch", "for m in string.gmatch(('a'):rep(40) .. 'b', ('a*'):rep(30) .. 'c') do end"},
    {"gsub", "string.gsub(('a'):rep(40) .. 'b', ('a*'):rep(30) .. 'c', 'x')"},
    {"method", "local s = ('a'):rep(40) .. 'b' s:find(('a*'):rep(30) .. 'c')"},
    {"pcallPattern", "while true do pcall(string.find, ('a'):rep(40) .. 'b', ('a*'):rep(30) .. 'c') end"},
    {"plainFind", "local s = ('a'):rep(1e6) s:find(('a'):rep(5e5) .. 'b', 1, true)"},
    {"backReference", "string.find(('a'):rep(1e5) .. 'b', '(a*)%1c')"},
    {"gsubCallback", "string.gsub(('x'):rep(100), 'x', function() while true do end end)"},
    {"haxe", "runHaxeCode('while (true) {}')"},
};

TEST_F(ScriptBudget, EveryLuaAttackEndsWithALineAndTheScriptAnswersAgain) {
  for (const Attack& attack : kLuaAttacks) {
    SCOPED_TRACE(attack.name);
    // Cleared for each row, so the count of one below is this row's alone.
    traces.clear();
    auto s = run(attack.name, std::string("function onUpdate() ") + attack.body +
                                  " end\nfunction alive() return 'alive' end");
    ASSERT_FALSE(s->closed);
    // An ended hook answers as one that returned nothing special, so the event goes on to other
    // scripts.
    EXPECT_EQ(call(*s, "onUpdate"), BopkinLua::Function_Continue);
    // Exactly one line, even for the rows that catch errors in a loop: ending the call has to get
    // past the script's own handlers, not be reported again at each catch.
    EXPECT_EQ(count(std::string("lua/") + attack.name + ".lua: onUpdate ran past its work budget and was ended"), 1);
    // Called in the same state, so this shows that the ended call left the stack and globals
    // usable.
    EXPECT_EQ(call(*s, "alive").toString(), "alive");
    s->stop();
  }
}

// The helper add turns every result of a call into text, nil included, by going through select
// with a count. A changed position, capture or error message therefore shows up in the one joined
// string.
TEST_F(ScriptBudget, PatternsStillMatchAsLuaDoes) {
  auto s = run("patterns", R"(
    function check()
      local out = {}
      local function add(...) for i = 1, select('#', ...) do out[#out + 1] = tostring((select(i, ...))) end end
      add(string.find('hello world', 'o w'))
      add(string.find('hello', 'l+'))
      add(string.find('a.b', '.', 1, true))
      add(string.find('abc', 'b', -1))
      add(string.match('key = value', '(%w+)%s*=%s*(%w+)'))
      add(string.match('  trim  ', '^%s*(.-)%s*$'))
      add(string.match('f(a(b)c)', '%b()'))
      add(string.match('THE (quick) fox', '%f[%a]%a+'))
      add(string.match('hello', '()ll()'))
      add(string.match('abcabc', '(a)(b)c%1%2'))
      add(string.gsub('hello world', 'o', '0'))
      add(string.gsub('abc', '%w', '%0%0'))
      add(string.gsub('$name is $age', '%$(%w+)', {name = 'bob', age = 3}))
      add(string.gsub('abc', '', '-'))
      add(string.gsub('one two', '(%w+)', function(w) return w:upper() end, 1))
      add(string.gsub('x', 'x', '%%'))
      for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do add(k .. v) end
      add(pcall(string.find, 'x', '[a'))
      add(pcall(string.find, 'x', '%'))
      add(pcall(string.gsub, 'x', '(x)', '%2'))
      return table.concat(out, ' ')
    end
  )");
  // In the order of the calls: "o w" spans 5 to 7, "l+" spans 3 to 4, and the plain dot is at 2.
  // The search from -1 starts at c and gives nil. The empty pattern in "abc" matches at four
  // places, hence -a-b-c- and 4. The last three are errors caught by pcall, each with false before
  // its message.
  EXPECT_EQ(call(*s, "check").toString(),
            "5 7 3 4 2 2 nil key value trim (a(b)c) THE 3 5 a b hell0 w0rld 2 aabbcc 3 bob is 3 2 "
            "-a-b-c- 4 ONE two 1 % 1 a1 b2 false malformed pattern (missing ']') false malformed pattern (ends with "
            "'%') false invalid capture index");
}

TEST_F(ScriptBudget, NoScriptCanMakeAFinalizerNoBudgetCouldEnd) {
  // In Lua 5.1 newproxy is how a script gets a userdata whose metatable can carry a __gc function,
  // which would then run inside the collector. It has to be absent both as a bare global and as a
  // field of _G.
  auto s = run("finalizer", "function check() return newproxy == nil and _G.newproxy == nil end");
  EXPECT_EQ(call(*s, "check"), Dynamic(true));
}

TEST_F(ScriptBudget, AScriptThatKeepsBurningIsSwitchedOffAndTheSongPlaysOn) {
  auto burner = run("burner", "function onUpdate() while true do end end");
  // A witness script: its count shows that other scripts still get every frame while the burner is
  // being ended.
  auto counter = run("counter", "frames = 0 function onUpdate() frames = frames + 1 end function seen() return frames end");
  frames(10);
  EXPECT_TRUE(burner->closed);
  // The ended calls stop at the strike limit and not at 10, the number of frames, because a
  // switched-off script gets no more hooks.
  EXPECT_EQ(count("lua/burner.lua: onUpdate ran past its work budget and was ended"), WorkBudget::kStrikes);
  EXPECT_EQ(count(WorkBudget::switchedOffLine("lua/burner.lua")), 1);
  EXPECT_EQ(call(*counter, "seen").toFloat(), 10);
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, TheBudgetLineIsPrintedWithTheDebugSwitchOff) {
  // The script turns its debug messages off itself; the budget's line has to come from the game
  // regardless.
  auto s = run("quiet", "luaDebugMode = false function onUpdate() while true do end end");
  call(*s, "onUpdate");
  EXPECT_EQ(count("lua/quiet.lua: onUpdate ran past its work budget and was ended"), 1);
}

TEST_F(ScriptBudget, AnEndlessMainChunkIsEndedAndTheScriptDoesNotLoad) {
  auto s = run("chunk", "while true do end");
  EXPECT_TRUE(traced("lua/chunk.lua: the script's main chunk ran past its work budget and was ended"));
  // A script whose main chunk was ended has no state left to call into.
  EXPECT_FALSE(s->lua);
}

TEST_F(ScriptBudget, OutOfMemoryIsReportedAndTheScriptsLaterHooksRunAgain) {
  onlyMemoryCounts();
  const size_t saved = LuaState::memoryLimit;
  // The limit is counted from what is in use now, with 24 MiB of room, because other scripts'
  // states already take some of it.
  LuaState::memoryLimit = LuaState::memoryUsed() + (24u << 20);
  // grow asks for about 100 GB, after for about 1 MB. The number added to each string makes them
  // all different, so equal strings can't share one copy and hide the growth.
  auto s = run("greedy", R"(
    function grow() local t = {} for i = 1, 1e8 do t[i] = string.rep('x', 1000) .. i end end
    function after() local t = {} for i = 1, 1e4 do t[i] = string.rep('y', 100) .. i end return #t end
  )");
  EXPECT_EQ(call(*s, "grow"), BopkinLua::Function_Continue);
  EXPECT_TRUE(traced("lua/greedy.lua: grow ran out of memory"));
  // Works only if the table built by the ended call can be collected again, since grow had used up
  // the room.
  EXPECT_EQ(call(*s, "after").toFloat(), 1e4);
  // A static shared with later tests, so it is put back.
  LuaState::memoryLimit = saved;
}

TEST_F(ScriptBudget, TheMemoryCapIsSharedByAllScripts) {
  onlyMemoryCounts();
  const size_t saved = LuaState::memoryLimit;
  LuaState::memoryLimit = LuaState::memoryUsed() + (24u << 20);
  // held is a global, so the strings outlive the call. Each script takes 16 MiB, which fits the 24
  // MiB of room alone but not twice.
  const char* text = R"(
    function hold() held = {} for i = 1, 16 do held[i] = string.rep('h', 1048576) .. i end return true end
    function release() held = nil collectgarbage() return true end
  )";
  auto first = run("first", text);
  auto second = run("second", text);
  EXPECT_EQ(call(*first, "hold"), Dynamic(true));
  EXPECT_EQ(call(*second, "hold"), BopkinLua::Function_Continue);  // 32 MiB together: past the cap
  EXPECT_TRUE(traced("lua/second.lua: hold ran out of memory"));
  // Dropping the global isn't enough by itself; the full collection returns the memory, and then
  // the second script's same request fits.
  EXPECT_EQ(call(*first, "release"), Dynamic(true));
  EXPECT_EQ(call(*second, "hold"), Dynamic(true));
  LuaState::memoryLimit = saved;
}

// The interpreter's own ways to hold a frame. The caught row swallows the error that should end
// it, and the sleeping rows spend time without doing work: one asks for 100000 seconds at once,
// the other for a millisecond over and over.
const Attack kHxAttacks[] = {
    {"loop", "while (true) {}"},
    {"doLoop", "do {} while (true);"},
    {"forever", "for (i in 0...2147483647) {}"},
    {"recursion", "function f(n) { return n + 1; } while (true) f(1);"},
    {"caught", "while (true) { try { while (true) {} } catch (e:Dynamic) {} }"},
    {"sleep", "Sys.sleep(100000);"},
    {"sleeps", "while (true) Sys.sleep(0.001);"},
};

TEST_F(ScriptBudget, EveryInterpretedAttackEndsWithALineAndTheScriptAnswersAgain) {
  for (const Attack& attack : kHxAttacks) {
    SCOPED_TRACE(attack.name);
    traces.clear();
    HScript* s = startHx(attack.name, std::string("function onUpdate() { ") + attack.body +
                                          " }\nfunction alive() { return 'alive'; }");
    ASSERT_TRUE(s);
    // Goes through the game's hook call, which reaches all running interpreted scripts. Those of
    // earlier rows may be ended again here, but the line below names this row's file, so they
    // don't disturb the count.
    playState()->callOnHScript("onUpdate");
    EXPECT_EQ(count(std::string("hx/") + attack.name + ".hx: onUpdate ran past its work budget and was ended"), 1);
    EXPECT_EQ(callHx(*s, "alive").toString(), "alive");
  }
}

TEST_F(ScriptBudget, AnEndlessTopLevelEndsTheScriptAndTheSongPlaysOn) {
  // The script is ended while it is still loading, so it isn't found in the play state's list and
  // startHx gives null.
  EXPECT_FALSE(startHx("top", "while (true) {}"));
  EXPECT_TRUE(traced("hx/top.hx: the top level ran past its work budget and was ended"));
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, AnInterpretedScriptThatKeepsBurningIsSwitchedOff) {
  HScript* s = startHx("burner", "function onUpdate() { while (true) {} }");
  ASSERT_TRUE(s);
  // Switching the script off takes it from the game; this reference keeps the object alive so that
  // it can still be asked whether it was destroyed.
  runtime::Ref<HScript> keep(s);
  // More frames than strikes, so the count below can tell a script that was switched off from one
  // that is merely ended each frame.
  frames(6);
  EXPECT_EQ(count("hx/burner.hx: onUpdate ran past its work budget and was ended"), WorkBudget::kStrikes);
  EXPECT_EQ(count(WorkBudget::switchedOffLine("hx/burner.hx")), 1);
  EXPECT_TRUE(keep->destroyed());
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, GrowingStringsArraysAndMapsRunOutOfMemory) {
  onlyMemoryCounts();
  const std::size_t saved = WorkBudget::memoryBound;
  // 1 << 20 is 1048576 bytes, small enough for each row to pass it quickly.
  WorkBudget::memoryBound = 1u << 20;
  // The first five grow step by step. The others ask for much at once from little: replace would
  // put 20000 characters in place of each of 100000, which is 2 billion, and join would make 20
  // million from an array that holds one string 100 times. In concat, the 400000 bytes of s and
  // the 800000 of t pass the bound only together.
  const Attack growth[] = {
      {"strings", "var s = 'x'; while (true) s = s + s;"},
      {"arrays", "var a = [1]; while (true) a = a.concat(a);"},
      {"pushes", "var a = []; while (true) a.push([1, 2, 3, 4]);"},
      {"maps", "var m = ['k' => 0]; var i = 0; while (true) { m.set('k' + i, i); i++; }"},
      {"caughtGrowth", "var s = 'x'; while (true) try { while (true) s = s + s; } catch (e:Dynamic) {}"},
      // Sizes known before the bytes are taken: each is refused before it is made.
      {"lpad", "StringTools.lpad('', 'x', 1500000000);"},
      {"rpad", "StringTools.rpad('', 'xy', 2000000000);"},
      {"replace", "StringTools.replace(StringTools.lpad('', 'x', 100000), 'x', StringTools.lpad('', 'y', 20000));"},
      {"concat", "var s = StringTools.lpad('', 'x', 400000); var t = s + s;"},
      {"join", "var a = []; var big = StringTools.lpad('', 'x', 200000); for (i in 0...100) a.push(big); a.join(',');"},
      {"stdString", "var a = []; var big = StringTools.lpad('', 'x', 200000); for (i in 0...100) a.push(big); Std.string(a);"},
      {"stringBuf", "var b = new StringBuf(); var big = StringTools.lpad('', 'x', 200000); for (i in 0...100) b.add(big);"},
      {"stringify", "var a = []; var big = StringTools.lpad('', 'x', 200000); for (i in 0...100) a.push(big); Json.stringify(a);"},
      {"split", "StringTools.lpad('', ',', 400000).split(',');"},
      {"jsonParse", "Json.parse('[' + StringTools.lpad('', '0,', 200000) + '0]');"},
  };
  // Refused before the bytes are taken, the growth never reaches the process's memory.
  const long peakBefore = peakKiB();
  for (const Attack& attack : growth) {
    SCOPED_TRACE(attack.name);
    // The import serves the two Json rows; the others simply don't use it.
    HScript* s = startHx(attack.name, std::string("import haxe.Json;\nfunction onUpdate() { ") + attack.body +
                                          " }\nfunction alive() { return 'alive'; }");
    ASSERT_TRUE(s);
    playState()->callOnHScript("onUpdate");
    EXPECT_TRUE(traced(std::string("hx/") + attack.name + ".hx: onUpdate ran out of memory and was ended"));
    EXPECT_EQ(callHx(*s, "alive").toString(), "alive");
  }
  // The peak is in KiB, so this allows 256 MiB of growth over the whole table. A single row that
  // really took its 1.5 or 2 billion bytes would pass it.
  EXPECT_LT(peakKiB() - peakBefore, 256 * 1024);
  WorkBudget::memoryBound = saved;
}

TEST_F(ScriptBudget, WhatTheGameBuildsForALuaScriptIsChargedToIt) {
  onlyMemoryCounts();
  const std::size_t saved = WorkBudget::memoryBound;
  // The Lua memory cap stays as it is; what is lowered is the bound on memory the game takes on a
  // call's behalf.
  WorkBudget::memoryBound = 1u << 20;
  // Small on the Lua side, large in the game: the split makes 2000001 pieces from a 2 MB string.
  // The parse row's code is 6 * 150000 = 900000 characters, below the 1 MB bound on code length,
  // so it has to be ended for the memory its parsing takes and not for its length.
  const Attack routes[] = {
      {"split", "stringSplit(string.rep(',', 2e6), ',')"},
      {"haxeParse", "runHaxeCode(string.rep('x = 1;', 150000))"},
      {"haxeGrowth", "runHaxeCode('var s = StringTools.lpad(\"\", \"x\", 1500000000);')"},
  };
  for (const Attack& attack : routes) {
    SCOPED_TRACE(attack.name);
    auto s = run(attack.name, std::string("function onUpdate() ") + attack.body +
                                  " end\nfunction alive() return 'alive' end");
    EXPECT_EQ(call(*s, "onUpdate"), BopkinLua::Function_Continue);
    EXPECT_EQ(count(std::string("lua/") + attack.name + ".lua: onUpdate ran out of memory and was ended"), 1);
    EXPECT_EQ(call(*s, "alive").toString(), "alive");
    s->stop();
  }
  WorkBudget::memoryBound = saved;
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, HaxeCodeLongerThanItsBoundIsRefusedUnread) {
  // Two million blanks before one short statement: harmless to run, so what is tested is the
  // length alone.
  auto s = run("long", "function onUpdate() return runHaxeCode(string.rep(' ', 2e6) .. 'return 1;') end");
  call(*s, "onUpdate");
  EXPECT_EQ(count("lua/long.lua: runHaxeCode was refused: its code is longer than 1 MB"), 1);
  // The interpreter isn't even created, which shows that the refusal comes before any parsing.
  EXPECT_TRUE(s->hscript.isNull());
  EXPECT_TRUE(toTheEnd());
}

// Scripts that keep more every frame: each is switched off once it holds more than
// one script may, and the song plays on.
class ScriptHoldings : public ScriptBudget {
 protected:
  // The limit is lowered to 8 MiB. The scripts here keep about 1 MiB more each frame, so they pass
  // it after about eight frames, well within the sixteen that are run.
  void SetUp() override {
    ScriptBudget::SetUp();
    saved_ = runtime::ScriptMemory::perScript;
    runtime::ScriptMemory::perScript = std::size_t(8) << 20;
  }
  void TearDown() override {
    // Put back before the base tears down, as it is a static that other fixtures read.
    runtime::ScriptMemory::perScript = saved_;
    ScriptBudget::TearDown();
  }
  std::size_t saved_ = 0;
};

TEST_F(ScriptHoldings, EveryRouteIsSwitchedOffWithALineAndTheSongPlaysOn) {
  // "lua/x.lua" has nine characters, so this leaves the part after the name, to be joined to each
  // script's own name below.
  const std::string line = runtime::ScriptMemory::switchedOffLine("lua/x.lua").substr(9);
  EXPECT_EQ(line, " was switched off: it holds more than 8 MB");
  // Three places where a script can keep things: its own heap, the game's shared variables and a
  // save's data. No single call is large, so a bound per call wouldn't end any of them; what
  // counts is the sum held between frames.
  const Attack lua[] = {
      {"heap", "held = held or {} held[#held + 1] = string.rep('h', 1048576) .. #held"},
      {"setVar", "n = (n or 0) + 1 setVar('v' .. n, string.rep('v', 1048576) .. n)"},
      {"save", "n = (n or 0) + 1 if n == 1 then initSaveData('grow') end "
               "setDataFromSave('grow', 'f' .. n, string.rep('s', 1048576) .. n)"},
  };
  // Runs beside all the rows and has to be still open at the end, since a script is charged for
  // what it holds itself.
  auto counter = run("counter", "frames = 0 function onUpdate() frames = frames + 1 end function seen() return frames end");
  for (const Attack& attack : lua) {
    SCOPED_TRACE(attack.name);
    auto s = run(attack.name, std::string("function onUpdate() ") + attack.body + " end");
    frames(16);
    EXPECT_TRUE(s->closed);
    EXPECT_EQ(count(std::string("lua/") + attack.name + ".lua" + line), 1);
  }
  const Attack hx[] = {
      {"global", "held.push(StringTools.lpad('', 'h', 1048576) + held.length);"},
      {"setVar", "n++; setVar('v' + n, StringTools.lpad('', 'v', 1048576) + n);"},
  };
  for (const Attack& attack : hx) {
    SCOPED_TRACE(attack.name);
    // held and n are declared at the top level so that they keep their values from one frame to
    // the next.
    HScript* s = startHx(attack.name, std::string("var held = []; var n = 0; function onUpdate() { ") + attack.body + " }");
    ASSERT_TRUE(s);
    runtime::Ref<HScript> keep(s);
    frames(16);
    EXPECT_TRUE(keep->destroyed());
    EXPECT_EQ(count(std::string("hx/") + attack.name + ".hx" + line), 1);
  }
  // A Lua script's interpreted code holds apart from its Lua heap: that code is switched off.
  auto owner = run("haxe", R"(
    function onUpdate()
      if not made then
        made = true
        runHaxeCode('var held = []; function grow() { held.push(StringTools.lpad("", "h", 1048576) + held.length); }')
      end
      runHaxeFunction('grow')
    end
  )");
  frames(16);
  // The label differs from the script's plain name because the interpreter is charged apart from
  // the Lua heap.
  EXPECT_EQ(count("lua/haxe.lua (interpreted code)" + line), 1);
  // Only the interpreted code was switched off; the Lua script that started it keeps running.
  EXPECT_FALSE(owner->closed);
  EXPECT_FALSE(counter->closed);
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, TimersAndTweensOfAScriptHaveABudgetToo) {
  // onCreate returns at once, so its own budget is long closed when the timer fires; the function
  // has to be given one of its own.
  HScript* s = startHx("timer", "function onCreate() { new FlxTimer().start(0.01, function(t) { while (true) {} }); }");
  ASSERT_TRUE(s);
  frames(5);
  // Part of the line is enough here: a timer's function isn't a hook, so no hook name is expected
  // in it.
  EXPECT_TRUE(traced("ran past its work budget and was ended"));
}

TEST_F(ScriptBudget, ACallBackThatFailsIsSaidInOneLineAndTheSongPlaysOn) {
  // Two different failures, calling a method on a name that doesn't exist and throwing a text.
  // Each comes from a callback that runs once.
  HScript* s = startHx("failing", R"(
    function onCreate() {
      new FlxTimer().start(0.01, function(t) missing.call());
      FlxTween.num(0, 1, 0.01, {onComplete: function(t) throw 'bad'});
    })");
  ASSERT_TRUE(s);
  frames(5);
  const auto failed = std::count_if(traces.begin(), traces.end(), [](const std::string& t) {
    return t.starts_with("hx/failing.hx: a function failed: ");
  });
  // One line for each of the two callbacks, so neither failure is lost and neither is reported
  // twice.
  EXPECT_EQ(failed, 2) << lastLines();
  EXPECT_TRUE(toTheEnd());
}

// Loops around a game function that takes 10 ms every time: the game's time is not the
// script's work, but the call as a whole still has a hard limit.
runtime::Ref<runtime::Function> slowGameFunction() {
  return runtime::makeFunction([](runtime::Args) {
    // Moves the simulated clock by 10 ms without any real waiting, so the test stays quick.
    simulated += 0.01;
    return Dynamic(true);
  });
}

// A plain loop, one that catches the error meant to end it, and one inside a coroutine that is
// made anew each round.
const Attack kGameFunctionLoops[] = {
    {"plainSlow", "while true do slow() end"},
    {"caughtSlow", "while true do pcall(slow) end"},
    {"slowInCoroutine", "while true do coroutine.wrap(function() while true do slow() end end)() end"},
};

TEST_F(ScriptBudget, ALoopAroundASlowGameFunctionEndsAtTheHardLimit) {
  // The clock moves with the game function alone: the script's own work is next to nothing.
  WorkBudget::setClock(&slowClock);
  for (const Attack& attack : kGameFunctionLoops) {
    SCOPED_TRACE(attack.name);
    traces.clear();
    auto s = run(attack.name,
                 std::string("function onUpdate() ") + attack.body + " end\nfunction alive() return 'alive' end");
    // Given to this script alone, under the name that the rows call.
    s->addLocalCallback("slow", slowGameFunction());
    const double began = simulated;
    EXPECT_EQ(call(*s, "onUpdate"), BopkinLua::Function_Continue);
    // The slack of 0.2 s is worth 20 calls of the slow function, so the limit has to be looked at
    // at least that often.
    EXPECT_LT(simulated - began, WorkBudget::hardBound + 0.2);
    // Another line than the work budget's: it tells the script's author that the time spent inside
    // the game's functions was counted too.
    EXPECT_EQ(count(std::string("lua/") + attack.name +
                    ".lua: onUpdate ran past its time limit (the game's work included) and was ended"),
              1)
        << lastLines();
    EXPECT_EQ(call(*s, "alive").toString(), "alive");
    s->stop();
  }
  // The interpreter looks at the clock every few game calls, not only every thousand loop
  // rounds: the limit ends it as soon as it is past.
  const Attack hxLoops[] = {
      {"plainSlow", "while (true) slow();"},
      {"caughtSlow", "while (true) try { slow(); } catch (e:Dynamic) {}"},
      {"slowInClosure", "var f = function() { while (true) slow(); }; while (true) f();"},
  };
  for (const Attack& attack : hxLoops) {
    SCOPED_TRACE(attack.name);
    traces.clear();
    HScript* hx = startHx(attack.name, std::string("function onUpdate() { ") + attack.body +
                                           " }\nfunction alive() { return 'alive'; }");
    ASSERT_TRUE(hx);
    // Set from outside after the script has loaded, which is early enough because the name is
    // looked up when onUpdate runs.
    hx->set(Dynamic("slow"), Dynamic(slowGameFunction()));
    const double began = simulated;
    playState()->callOnHScript("onUpdate");
    EXPECT_LT(simulated - began, WorkBudget::hardBound + 0.2);
    EXPECT_EQ(count(std::string("hx/") + attack.name +
                    ".hx: onUpdate ran past its time limit (the game's work included) and was ended"),
              1)
        << lastLines();
    EXPECT_EQ(callHx(*hx, "alive").toString(), "alive");
    // callOnHScript reaches all running scripts, so one left over from this row would spin again
    // in the next and add its own time to that row's measurement.
    hx->destroy();
  }
  EXPECT_TRUE(toTheEnd());
}

// Heavy set-up that ordinary mods do in one hook, on the real clock and the real budget:
// the game's own work in it is never the script's, so it completes on a loaded machine.
TEST_F(ScriptBudget, HeavySetUpInOneHookCompletesInBothHosts) {
  WorkBudget::setClock(nullptr);
  // One sprite for every picture the game ships.
  std::vector<std::string> pictures;
  const std::filesystem::path images = gameFolder() / "assets/images";
  // Scripts name pictures relative to the images folder and without the extension, so the list is
  // built in that form.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(images))
    if (entry.path().extension() == ".png")
      pictures.push_back(entry.path().lexically_relative(images).replace_extension().string());
  // Guards against a wrong folder, with which the picture rows would have little or nothing to
  // load and pass anyway.
  ASSERT_GT(pictures.size(), 200u);
  std::string luaList, hxList;
  for (const std::string& p : pictures) {
    // A Lua table takes a comma after its last item, so each picture simply adds one. The
    // interpreted list puts the comma before each item but the first.
    luaList += "'" + p + "',";
    hxList += (hxList.empty() ? "'" : ",'") + p + "'";
  }
  // Rows of this table are built from the list of pictures.
  struct Work {
    const char* name;
    // A string and not a plain pointer, because the picture rows are put together while the test
    // runs.
    std::string body;
  };
  const Work lua[] = {
      {"alphabets",
       "for i = 1, 200 do createInstance('a' .. i, 'objects.Alphabet', {0, i * 10, 'Bold text number ' .. i, true}) "
       "addInstance('a' .. i) end"},
      {"behindGF",
       "for i = 1, 60 do makeLuaSprite('s' .. i, '', i * 4, 0) makeGraphic('s' .. i, 256, 256, '00FF00') "
       "addLuaSprite('s' .. i, false) end"},
      {"characters", "addCharacterToList('dad', 'dad') addCharacterToList('gf', 'gf') addCharacterToList('bf-pixel', 'bf')"},
      {"pictures",
       "for i, p in ipairs({" + luaList + "}) do makeLuaSprite('p' .. i, p, 0, 0) addLuaSprite('p' .. i) end"},
  };
  for (const Work& work : lua) {
    SCOPED_TRACE(std::string("lua ") + work.name);
    traces.clear();
    auto s = run(work.name, std::string("function setUp() ") + work.body + " return 'done' end");
    // The text comes from the hook's last statement, so it shows that all the work before it was
    // done; an ended hook would answer something else.
    EXPECT_EQ(call(*s, "setUp").toString(), "done") << lastLines();
    EXPECT_FALSE(traced("ran past")) << lastLines();
    s->stop();
  }
  // The same four pieces of work as in the Lua table, written against the game's classes directly.
  const Work hx[] = {
      {"alphabets", "for (i in 0...200) add(new Alphabet(0, i * 10, 'Bold text number ' + i, true));"},
      {"behindGF",
       "for (i in 0...60) { var s = new FlxSprite(i * 4, 0); s.makeGraphic(256, 256, 0xFF00FF00); addBehindGF(s); }"},
      {"characters", "game.addCharacterToList('dad', 1); game.addCharacterToList('gf', 2); "
                     "game.addCharacterToList('bf-pixel', 0);"},
      {"pictures", "for (p in [" + hxList + "]) add(new FlxSprite().loadGraphic(Paths.image(p)));"},
  };
  for (const Work& work : hx) {
    SCOPED_TRACE(std::string("hx ") + work.name);
    traces.clear();
    HScript* s = startHx(work.name, std::string("function setUp() { ") + work.body +
                                        " return 'done'; }");
    ASSERT_TRUE(s);
    EXPECT_EQ(callHx(*s, "setUp").toString(), "done") << lastLines();
    EXPECT_FALSE(traced("ran past")) << lastLines();
  }
  EXPECT_TRUE(toTheEnd());
}

// A script function the game calls from inside its own work (the state walking its members)
// runs on the script's clock again: spinning there ends at the work budget, not the limit.
TEST_F(ScriptBudget, AScriptCalledBackFromInsideTheGamesWorkHasTheScriptsBudget) {
  HScript* hx = startHx("walk", R"(
    function onUpdate() { game.forEach(function(member) { while (true) {} }); }
    function alive() { return 'alive'; })");
  ASSERT_TRUE(hx);
  // Taken after the start, so loading the script isn't part of the measurement.
  const double began = simulated;
  playState()->callOnHScript("onUpdate");
  // The walk itself is the game's work. If the function ran on the game's time, only the hard
  // limit would end it, with the other line; here it has to stop within one simulated second.
  EXPECT_LT(simulated - began, 1.0);
  EXPECT_EQ(count("hx/walk.hx: onUpdate ran past its work budget and was ended"), 1) << lastLines();
  EXPECT_EQ(callHx(*hx, "alive").toString(), "alive");
  // The same spin by a longer way: Lua, interpreted code, the game's walk, then the function. The
  // line names the Lua hook that began it. Sharing the name walk is fine, as the folder tells the
  // two scripts apart.
  auto lua = run("walk", R"(
    function onUpdate()
      runHaxeCode("game.forEach(function(member) { while (true) {} });")
    end
    function alive() return 'alive' end)");
  call(*lua, "onUpdate");
  EXPECT_EQ(count("lua/walk.lua: onUpdate ran past its work budget and was ended"), 1) << lastLines();
  EXPECT_EQ(call(*lua, "alive").toString(), "alive");
  EXPECT_TRUE(toTheEnd());
}

// The song's clock, its speed, the game's time scale and the player's health, written by
// name from either host: NaN and infinities are refused with a line, finite numbers
// (0 and negatives too) are taken.
TEST_F(ScriptBudget, ClockSpeedAndHealthTakeFiniteNumbersOnlyFromBothHosts) {
  // Pairs one field with the way to write it from each host and a function that reads it on the
  // game's side, so the check doesn't depend on what a script sees.
  struct Field {
    const char* name;
    const char* lua;  // the write, with v the value
    const char* hx;
    std::function<double()> read;
  };
  // Health has two rows because Lua can write it as a property or through setHealth. Both expect
  // the same name in the line, since the refusal belongs to the field and not to the function
  // used.
  const Field fields[] = {
      {"flixel.FlxG.timeScale", "setPropertyFromClass('flixel.FlxG', 'timeScale', v)", "FlxG.timeScale = v;",
       [] { return flixel::FlxG::timeScale; }},
      {"backend.Conductor.songPosition", "setPropertyFromClass('backend.Conductor', 'songPosition', v)",
       "Conductor.songPosition = v;", [] { return backend::Conductor::songPosition; }},
      {"states.PlayState.playbackRate", "setProperty('playbackRate', v)", "game.playbackRate = v;",
       [] { return playState()->playbackRate; }},
      {"states.PlayState.health", "setProperty('health', v)", "game.health = v;",
       [] { return playState()->health; }},
      {"states.PlayState.health", "setHealth(v)", "game.health = v;", [] { return playState()->health; }},
  };
  struct Value {
    const char* lua;
    const char* hx;
    // NaN can serve as the mark because no accepted value is ever NaN. It equals nothing, itself
    // included, so it is tested with isnan.
    double taken;  // NaN when refused
  };
  const double refused = std::nan("");
  const Value values[] = {
      {"0/0", "Math.NaN", refused},
      {"math.huge", "Math.POSITIVE_INFINITY", refused},
      {"-math.huge", "Math.NEGATIVE_INFINITY", refused},
      {"0", "0", 0},
      {"-0.5", "-0.5", -0.5},
      {"0.75", "0.75", 0.75},
  };
  for (const Field& field : fields) {
    for (const Value& value : values) {
      // Five fields, six values and two hosts make 60 runs.
      for (const bool fromLua : {true, false}) {
        SCOPED_TRACE(std::string(field.name) + " = " + (fromLua ? value.lua : value.hx));
        traces.clear();
        const std::string body = std::string(fromLua ? field.lua : field.hx);
        // Writes 0.5 first and then the value under test, in one call. A refused write therefore
        // has to leave exactly 0.5, whatever the field held before, and a field that takes nothing
        // at all fails on the first write.
        const std::string before = fromLua ? "local v = 0.5 " + body + " v = " + value.lua + " " + body
                                           : "var v = 0.5; " + body + " v = " + value.hx + "; " + body;
        if (fromLua) {
          auto s = run("finite", "function onUpdate() " + before + " end");
          call(*s, "onUpdate");
          s->stop();
        } else {
          HScript* s = startHx("finite", "function onUpdate() { " + before + " }");
          ASSERT_TRUE(s);
          callHx(*s, "onUpdate");
          // All the interpreted runs use one path, and startHx returns the first script with that
          // path, so the old one has to be gone before the next starts.
          s->destroy();
        }
        const bool taken = !std::isnan(value.taken);
        // Exact comparison is right here: 0, 0.5, 0.75 and -0.5 are all exact in binary.
        EXPECT_EQ(field.read(), taken ? value.taken : 0.5) << lastLines();
        EXPECT_EQ(traced(std::string(field.name) + " was left as it was: it takes finite numbers only"), !taken)
            << lastLines();
      }
    }
  }
  // The runs leave 0.75 in each field; the usual values come back before the song is played to its
  // end.
  flixel::FlxG::timeScale = 1;
  backend::Conductor::songPosition = 0;
  playState()->set_playbackRate(1);
  playState()->health = 1;
  EXPECT_TRUE(toTheEnd());
}

// Values a script nests millions deep and lets go of are freed without a crash.
TEST_F(ScriptBudget, ValuesNestedMillionsDeepAreLetGoWithoutACrash) {
  WorkBudget::setClock(&slowClock);
  // Building the values takes many steps, and what is tested is letting go of them, so time must
  // not end the call early.
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  // If each level freed the next by calling itself, a million levels would need a million stack
  // frames. Setting the variable to null drops the outermost value and with it the whole chain.
  const Attack hx[] = {
      {"arrays", "var l = []; for (i in 0...3000000) l = [l]; l = null;"},
      // A structure and a map are counted at what they hold: a million deep stays inside
      // the call's memory.
      {"anons", "var o = {}; for (i in 0...1000000) o = {a: o}; o = null;"},
      {"maps", "var m = ['m' => null]; for (i in 0...1000000) m = ['m' => m]; m = null;"},
  };
  for (const Attack& deep : hx) {
    SCOPED_TRACE(deep.name);
    HScript* s = startHx(deep.name, std::string("function nest() { ") + deep.body + " return 'freed'; }");
    ASSERT_TRUE(s);
    EXPECT_EQ(callHx(*s, "nest").toString(), "freed") << lastLines();
    s->destroy();
  }
  // setVar first puts the nested value into the game's shared variables; setting nil then makes
  // the game let go of it too, apart from Lua's own collection.
  auto lua = run("deep", "function nest() local t = {} for i = 1, 3000000 do t = {t} end setVar('deep', t) "
                         "setVar('deep', nil) return 'freed' end");
  EXPECT_EQ(call(*lua, "nest").toString(), "freed") << lastLines();
  lua->stop();
  EXPECT_TRUE(toTheEnd());
}

// Functions a script hands the game to call later: ended calls count as strikes, so a
// hundred spinning timers cost three budgets, not a hundred a frame for ever.
TEST_F(ScriptBudget, SpinningCallbacksSwitchTheirScriptOffAndTheSongPlaysOn) {
  // The set-up starts a hundred timers from each script, which is legitimate work, so it runs on
  // the slow clock. The ticking clock comes back before the frames, when the spinning has to be
  // ended quickly.
  WorkBudget::setClock(&slowClock);
  // The last argument of start is the number of loops, and 0 means for ever, so the timers would
  // fire again each time unless their script is switched off.
  HScript* hx = startHx("timers", R"(
    function onCreate() {
      for (i in 0...100) new FlxTimer().start(0.01, function(t) { while (true) {} }, 0);
      FlxTween.num(0, 1, 10, {onUpdate: function(t) { while (true) {} }});
    })");
  ASSERT_TRUE(hx);
  runtime::Ref<HScript> keepHx(hx);
  // Makes the timers by name: createInstance stores each one in the shared variables and
  // callMethod walks a path such as spin1.start to it. The Lua function is passed on as an
  // argument.
  auto lua = run("timers", R"(
    function onCreate()
      for i = 1, 100 do
        createInstance('spin' .. i, 'flixel.util.FlxTimer', {})
        callMethod('spin' .. i .. '.start', {0.01, function(t) while true do end end, 0})
      end
    end)");
  // The interpreted code a Lua script runs: its switch-off ends the interpreter while its
  // call-back is still on the stack.
  auto haxe = run("haxeTimers", R"(
    function onCreate()
      runHaxeCode("for (i in 0...100) new FlxTimer().start(0.01, function(t) { while (true) {} }, 0);")
    end)");
  WorkBudget::setClock(&tickingClock);
  frames(10);
  // The interpreted code's calls are charged under the Lua script's name. The count has to be the
  // strike limit, not one for each of the hundred timers.
  EXPECT_EQ(count("lua/haxeTimers.lua: a function ran past its work budget and was ended"), WorkBudget::kStrikes)
      << lastLines();
  EXPECT_TRUE(haxe->closed);
  EXPECT_EQ(count("hx/timers.hx: a function ran past its work budget and was ended"), WorkBudget::kStrikes);
  EXPECT_EQ(count(WorkBudget::switchedOffLine("hx/timers.hx")), 1);
  EXPECT_TRUE(keepHx->destroyed());
  EXPECT_EQ(count("lua/timers.lua: a function ran past its work budget and was ended"), WorkBudget::kStrikes)
      << lastLines();
  EXPECT_EQ(count(WorkBudget::switchedOffLine("lua/timers.lua")), 1);
  EXPECT_TRUE(lua->closed);
  EXPECT_TRUE(toTheEnd());
}

// Every way back into a script from the game, made to recurse: refused past the depth
// limit with one line, and the script answers again afterwards.
TEST_F(ScriptBudget, ScriptsCallingThemselvesThroughTheGameAreRefusedPastTheDepthLimit) {
  // Two hundred calls deep is a lot of looks at the clock, but little work.
  WorkBudget::setClock(&slowClock);
  // Each row reaches its own onUpdate again by another way through the game: by script name, by
  // calling all scripts, through interpreted code, or through a function handed to the shared
  // variables and called back.
  const Attack luaRoutes[] = {
      {"callScript", "function onUpdate() callScript(scriptName, 'onUpdate') end"},
      {"callOnLuas", "function onUpdate() callOnLuas('onUpdate', {}, false, false) end"},
      {"callOnScripts", "function onUpdate() callOnScripts('onUpdate', {}, false, false) end"},
      {"haxeCode", "function onUpdate() runHaxeCode(\"game.callOnLuas('onUpdate');\") end"},
      {"haxeFunction",
       "function onCreate() runHaxeCode(\"function again() { game.callOnLuas('onUpdate'); }\") end "
       "function onUpdate() runHaxeFunction('again') end"},
      {"handedBack",
       "function onUpdate() setVar('again', function() callScript(scriptName, 'onUpdate') end) "
       "runHaxeCode(\"getVar('again')();\") end"},
  };
  for (const Attack& route : luaRoutes) {
    SCOPED_TRACE(route.name);
    traces.clear();
    auto s = run(route.name, std::string(route.body) + "\nfunction alive() return 'alive' end");
    call(*s, "onUpdate");
    // One line, however many levels were open when the call was refused.
    EXPECT_EQ(count(std::string("lua/") + route.name + ".lua: onUpdate called into scripts more than " +
                    std::to_string(WorkBudget::maxDepth) + " deep; the deeper calls were refused"),
              1)
        << lastLines();
    // The depth has to be counted down again as the calls return, or this plain call would be
    // refused too.
    EXPECT_EQ(call(*s, "alive").toString(), "alive");
    s->stop();
  }
  const Attack hxRoutes[] = {
      {"callOnHScript", "function onUpdate() { game.callOnHScript('onUpdate'); }"},
      {"callOnScripts", "function onUpdate() { game.callOnScripts('onUpdate'); }"},
      {"throughLua", "function onUpdate() { game.callOnLuas('bounce'); }"},
  };
  // The other half of the throughLua row: the interpreted hook calls bounce, which calls the
  // interpreted hook again, so the depth is made of both hosts in turn.
  auto bouncer = run("bouncer", "function bounce() callOnHScript('onUpdate') end");
  for (const Attack& route : hxRoutes) {
    SCOPED_TRACE(route.name);
    traces.clear();
    HScript* s = startHx(route.name, std::string(route.body) + "\nfunction alive() { return 'alive'; }");
    ASSERT_TRUE(s);
    runtime::Ref<HScript> keep(s);
    callHx(*s, "onUpdate");
    EXPECT_EQ(count(std::string("hx/") + route.name + ".hx: onUpdate called into scripts more than " +
                    std::to_string(WorkBudget::maxDepth) + " deep; the deeper calls were refused"),
              1)
        << lastLines();
    EXPECT_EQ(callHx(*s, "alive").toString(), "alive");
    // The routes call onUpdate in all interpreted scripts, so one left running would join in the
    // next row's recursion.
    s->destroy();
  }
  bouncer->stop();
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, AScriptStartingItselfAgainStopsAtTheScriptCap) {
  const int saved = states::PlayState::maxScripts;
  // Low enough to be reached quickly; Lua and interpreted scripts count together.
  states::PlayState::maxScripts = 20;
  // Each copy starts another in its onCreate, before its own start has finished, so the starts are
  // nested in one another.
  std::ofstream(gameFolder() / "hx/again.hx") << "function onCreate() { game.initHScript('hx/again.hx'); }";
  const Attack starts[] = {
      {"againLua", "function onCreate() addLuaScript(scriptName, true) end"},
      {"againHx", "function onCreate() addHScript('hx/again.hx', true) end"},
  };
  for (const Attack& start : starts) {
    SCOPED_TRACE(start.name);
    traces.clear();
    run(start.name, start.body);
    // Exactly the cap: the last permitted start still succeeds, and the one after it is refused.
    EXPECT_EQ(playState()->luaArray->length() + playState()->hscriptArray->length(), 20);
    EXPECT_TRUE(traced(": not started: 20 scripts are running already"));
    playState()->stopLuas();
    // Goes through a copy of the list, because destroying a script may change the list it is in.
    for (const Dynamic& v : std::vector<Dynamic>(playState()->hscriptArray->items))
      if (auto* hx = v.as<HScript>()) hx->destroy();
    playState()->hscriptArray->items.clear();
  }
  states::PlayState::maxScripts = saved;
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, AScriptMakesObjectsByTagOnlyUpToItsCap) {
  WorkBudget::setClock(&slowClock);
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  const int saved = runtime::ScriptObjects::max;
  // Small, so that a loop of 10000 passes it at once.
  runtime::ScriptObjects::max = 50;
  // Different kinds of object, made by different functions, yet all have to count against the same
  // cap.
  const Attack makers[] = {
      {"sprites", "makeLuaSprite('s' .. i, '', 0, 0)"},
      {"animated", "makeAnimatedLuaSprite('a' .. i, '', 0, 0)"},
      {"texts", "makeLuaText('t' .. i, 'x', 100, 0, 0)"},
      {"timers", "runTimer('r' .. i, 10)"},
      {"tweens", "doTweenX('w' .. i, 'boyfriend', 100, 10)"},
      {"instances", "createInstance('c' .. i, 'flixel.FlxObject', {})"},
      {"cameras", "createInstance('k' .. i, 'flixel.FlxCamera', {})"},
  };
  for (const Attack& maker : makers) {
    SCOPED_TRACE(maker.name);
    traces.clear();
    auto s =
        run(maker.name, std::string("function onUpdate() for i = 1, 10000 do ") + maker.body +
                            " end end\nfunction again() for i = 1, 40 do " + maker.body + " end return 'again' end");
    call(*s, "onUpdate");
    // Asked for by script name, which is how the objects are charged.
    EXPECT_EQ(runtime::ScriptObjects::made(s->scriptName), 50) << lastLines();
    const auto refusals = [&] {
      return std::count_if(traces.begin(), traces.end(), [](const std::string& t) {
        return t.find(".lua: ") != std::string::npos &&
               t.find(" refused: the script has made 50 objects already") != std::string::npos;
      });
    };
    // Thousands of requests are turned down in that loop, and the script hears of it once.
    EXPECT_EQ(refusals(), 1);
    // Tags it already made are made again as before.
    EXPECT_EQ(call(*s, "again").toString(), "again");
    // Tags 1 to 40 are among the 50 made, so using them again neither adds to the count nor brings
    // another refusal.
    EXPECT_EQ(runtime::ScriptObjects::made(s->scriptName), 50);
    EXPECT_EQ(refusals(), 1);
    s->stop();
    // An ended script's count goes with it.
    EXPECT_EQ(runtime::ScriptObjects::made(s->scriptName), 0);
  }
  runtime::ScriptObjects::max = saved;
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, AnInterpretedScriptMakesFrameObjectsOnlyUpToTheSameCap) {
  WorkBudget::setClock(&slowClock);
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  const int saved = runtime::ScriptObjects::max;
  runtime::ScriptObjects::max = 50;
  // Interpreted code makes objects without tags, so here the construction itself has to be
  // counted, by new as well as by Type.createInstance.
  const Attack makers[] = {
      {"hxSprites", "game.add(new FlxSprite());"},
      {"hxTexts", "game.add(new FlxText(0, 0, 100, 'x'));"},
      {"hxCameras", "FlxG.cameras.add(new FlxCamera(), false);"},
      {"hxCreateInstance", "Type.createInstance(FlxSprite, []);"},
  };
  for (const Attack& maker : makers) {
    SCOPED_TRACE(maker.name);
    traces.clear();
    HScript* s = startHx(maker.name, std::string("import Type;\nimport flixel.FlxCamera;\nimport flixel.text.FlxText;\n"
                                                 "function onUpdate() { for (i in 0...10000) ") +
                                         maker.body + " }\nfunction alive() { return 'alive'; }");
    ASSERT_TRUE(s);
    playState()->callOnHScript("onUpdate");
    const std::string name = std::string("hx/") + maker.name + ".hx";
    EXPECT_EQ(runtime::ScriptObjects::made(name), 50);
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [&](const std::string& t) {
                              return t.starts_with(name + ": ") &&
                                     t.ends_with(" refused: the script has made 50 objects already");
                            }),
              1)
        << lastLines();
    EXPECT_EQ(callHx(*s, "alive").toString(), "alive");
    // Small helpers a script makes every frame are not counted.
    s->destroy();
    EXPECT_EQ(runtime::ScriptObjects::made(name), 0);
  }
  // 200 points are four times the cap, yet none of them counts.
  HScript* points = startHx("points", "function onUpdate() { for (i in 0...200) new flixel.math.FlxPoint(i, i); }");
  ASSERT_TRUE(points);
  playState()->callOnHScript("onUpdate");
  EXPECT_EQ(runtime::ScriptObjects::made("hx/points.hx"), 0);
  runtime::ScriptObjects::max = saved;
  // The camera row added cameras to the game's own list, which outlives the script, so they are
  // cleared before the song is played.
  flixel::FlxG::cameras().reset();
  EXPECT_TRUE(toTheEnd());
}

// Work done for a script outside its own budget (laying text out, drawing cameras,
// starting programs) is bounded too: each route ends with its line and the song plays
// to its end.
TEST_F(ScriptBudget, FrameWorkAScriptAsksForIsBoundedInBothHosts) {
  struct Route {
    const char* name;
    bool lua;
    const char* body;
    // What the game is expected to trace after the script's name.
    const char* line;
  };
  const char* cut = "a text of 10000000 bytes was cut to its first 100000 characters";
  const char* cameras = "FlxG.cameras.add refused: the game draws at most 64 cameras";
  const char* often = "browserLoad refused: a script opens at most one link every 5 seconds";
  const char* longLink = "browserLoad refused: the link is longer than 4096 bytes";
  // Nearly every route appears for both hosts. The Later rows give the long text to an object that
  // already exists, so the cut has to be made when the text is set as well as when the object is
  // made.
  const Route routes[] = {
      {"luaHugeText", true, "makeLuaText('big', string.rep('W', 1e7), 0, 0, 0) setTextSize('big', 1e6) addLuaText('big')",
       cut},
      {"luaHugeTextLater", true,
       "makeLuaText('big', 'x', 0, 0, 0) addLuaText('big') setTextString('big', string.rep('W', 1e7)) "
       "setTextSize('big', 1e6)",
       cut},
      {"hxHugeText", false,
       "var t = new flixel.text.FlxText(0, 0, 0, StringTools.lpad('', 'W', 10000000), 1000000); game.add(t);", cut},
      {"hxHugeTextLater", false,
       "var t = new flixel.text.FlxText(0, 0, 0, 'x'); game.add(t); t.text = StringTools.lpad('', 'W', 10000000); "
       "t.size = 1000000;",
       cut},
      {"hxCameras", false, "for (i in 0...100000) FlxG.cameras.add(new flixel.FlxCamera(), false);", cameras},
      {"luaCameras", true,
       "runHaxeCode('for (i in 0...100000) FlxG.cameras.add(new flixel.FlxCamera(), false);')", cameras},
      {"hxLinks", false, "for (i in 0...400) CoolUtil.browserLoad('example.org/' + i);", often},
      {"luaLinks", true,
       "for i = 1, 400 do callMethodFromClass('backend.CoolUtil', 'browserLoad', {'example.org/' .. i}) end", often},
      {"hxLongLink", false, "CoolUtil.browserLoad(StringTools.lpad('', 'x', 5000));", longLink},
      {"luaLongLink", true, "callMethodFromClass('backend.CoolUtil', 'browserLoad', {string.rep('x', 5000)})", longLink},
  };
  WorkBudget::setClock(&slowClock);
  // With time out of the way, each route has to be stopped by the bound that belongs to it and not
  // by the budget.
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  std::vector<std::string> opened;
  const auto savedOpen = backend::CoolUtil::openLink;
  // Records the links so that no browser is opened. It refers to the local list, so the old
  // function is put back before that list goes out of scope.
  backend::CoolUtil::openLink = [&](const std::string& link) { opened.push_back(link); };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    // Each row plays to the end of the song below, so the next needs a fresh one.
    play("tiny");
    traces.clear();
    opened.clear();
    simulated += backend::CoolUtil::scriptLinkGap;  // the same script in an earlier run opened its link long ago
    std::string script;
    if (route.lua) {
      auto s = run(route.name, std::string("function attack() ") + route.body + " end");
      call(*s, "attack");
      script = s->scriptName;
    } else {
      HScript* s = startHx(route.name, std::string("import backend.CoolUtil;\nfunction attack() { ") + route.body + " }");
      ASSERT_TRUE(s);
      callHx(*s, "attack");
      script = std::string("hx/") + route.name + ".hx";
    }
    // Exactly one line, though the loops ask hundreds or thousands of times.
    EXPECT_EQ(count(script + ": " + route.line), 1) << lastLines();
    EXPECT_LE(flixel::FlxG::cameras().list->length(), flixel::system::frontEnds::CameraFrontEnd::maxCameras);
    // The first link of a script opens, as the game's own do; a link too long never.
    EXPECT_EQ(opened.size(), route.line == often ? 1u : 0u);
    EXPECT_TRUE(toTheEnd());
  }
  backend::CoolUtil::openLink = savedOpen;
}

// The work ordinary mods do in one hook stays far inside every count: thousands of
// sprites and texts, a long credits text, a few extra cameras.
TEST_F(ScriptBudget, HeavyLegitimateSetUpIsNeverCounted) {
  WorkBudget::setClock(&slowClock);
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  // A credits roll of 400 lines (about 20 KB) in one text.
  auto lua = run("heavy", R"(
    local roll = {}
    for i = 1, 400 do roll[i] = 'Thanks to helper number ' .. i .. ' for the art, the charts and the music' end
    credits = table.concat(roll, '\n')
    function onCreate()
      for i = 1, 3000 do makeLuaSprite('s' .. i, '', i, 0) addLuaSprite('s' .. i) end
      for i = 1, 2000 do makeLuaText('t' .. i, 'line ' .. i, 200, 0, i) addLuaText('t' .. i) end
      makeLuaText('credits', credits, 600, 0, 0)
      addLuaText('credits')
    end
    function whole() return getTextString('credits') == credits and #credits > 20000 end
  )");
  EXPECT_EQ(call(*lua, "whole"), Dynamic(true));
  // The same amounts in interpreted code, with six cameras added as overlays. The script keeps
  // what add returned, so added can count the ones that aren't null.
  HScript* hx = startHx("heavy", R"(
    import flixel.FlxCamera;
    import flixel.text.FlxText;
    var cams = [];
    function onCreatePost() {
      for (i in 0...3000) game.add(new FlxSprite(i, 0));
      for (i in 0...2000) game.add(new FlxText(0, i, 200, 'line ' + i));
      for (i in 0...6) { var c = new FlxCamera(); c.bgColor = 0; cams.push(FlxG.cameras.add(c, false)); }
      return cams.length;
    }
    function added() { var n = 0; for (c in cams) if (c != null) n++; return n; }
  )");
  ASSERT_TRUE(hx);
  playState()->callOnHScript("onCreatePost");
  EXPECT_EQ(callHx(*hx, "added").toFloat(), 6);
  for (const std::string& t : traces) {
    // These two words are how the bounds report themselves, so neither may occur in any line.
    EXPECT_EQ(t.find("refused"), std::string::npos) << t;
    EXPECT_EQ(t.find("was cut"), std::string::npos) << t;
  }
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, AFloodOfDebugLinesKeepsOnlyAScreenfulAlive) {
  WorkBudget::setClock(&slowClock);
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  // Without the debug group the two size checks below would have nothing to look at.
  ASSERT_TRUE(playState()->luaDebugGroup);
  auto s = run("chatty",
               "local n = 0 function onCreate() for i = 1, 20000 do debugPrint('line ' .. i) n = i end end "
               "function lines() return n end");
  // The loop ran to its end: flooding the list costs the script its output, not its call.
  EXPECT_EQ(call(*s, "lines").toFloat(), 20000);
  // Traced only up to the script's output allowance.
  EXPECT_TRUE(traced("lua/chatty.lua: output suppressed"));
  // The length is checked as well as the living count, because dead texts left in the group would
  // still take memory.
  EXPECT_LT(playState()->luaDebugGroup->length(), 100);
  EXPECT_LT(playState()->luaDebugGroup->countLiving(), 100);
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptBudget, PrintingPastTheOutputAllowanceIsSuppressedWithOneLine) {
  // Far less than the allowance fills again while the loops run.
  WorkBudget::setClock(&slowClock);
  WorkBudget::bound = WorkBudget::hardBound = 1e9;
  // Output of earlier tests has to be forgotten, or less than a full burst would be left. There is
  // no reset between the rows, since each script has an allowance of its own.
  runtime::ScriptOutput::reset();
  // Each prints about 400 KB, past the 256 KiB burst; about the burst reaches the console
  // (with the little that fills again, and the game's own lines).
  const auto heard = [](std::size_t bytes) {
    const double burst = runtime::ScriptOutput::burst;
    // With a burst of 262144 bytes this accepts 131072 to about 275251. The lower end catches
    // output that was silenced too early, the upper end output that slipped past the allowance.
    return bytes <= burst * 1.05 && bytes >= burst / 2;
  };
  // Each way to the console by itself, so none goes uncounted. In luaIoWrite, 99 characters and
  // the number 1 make 100 bytes a round. The assert in luaStdout requires a suppressed write to
  // report success still, so that mods that check the result don't fail.
  const Attack printers[] = {
      {"luaPrint", "function onUpdate() for i = 1, 4000 do print(('x'):rep(100)) end end"},
      {"luaIoWrite", "function onUpdate() for i = 1, 4000 do io.write(('x'):rep(99), 1) end end"},
      {"luaStdout", "function onUpdate() for i = 1, 4000 do assert(io.stdout:write(('x'):rep(100))) end end"},
      {"luaStderr", "function onUpdate() for i = 1, 4000 do io.stderr:write(('x'):rep(100)) end end"},
      {"luaOutputStderr", "function onUpdate() io.output(io.stderr) for i = 1, 4000 do io.write(('x'):rep(100)) end end"},
      {"luaDebugPrint", "function onUpdate() for i = 1, 4000 do debugPrint(('x'):rep(100)) end end"},
      // The lines its debug mode shows are the script's own output too.
      {"luaDebugMode",
       "luaDebugMode = true function onUpdate() for i = 1, 4000 do removeLuaScript(('x'):rep(100)) end end"},
  };
  for (const Attack& printer : printers) {
    auto s = run(printer.name, printer.body);
    EXPECT_PRED1(heard, consoleBytes([&] { call(*s, "onUpdate"); })) << printer.name;
    // One line per script, though more than a thousand of its writes are dropped.
    EXPECT_EQ(count(std::string("lua/") + printer.name + ".lua: output suppressed"), 1) << printer.name;
    s->stop();
  }
  const Attack hxPrinters[] = {
      {"hxTrace", "function onUpdate() { for (i in 0...4000) trace(StringTools.lpad('', 'x', 100)); }"},
      {"sysPrint", "function onUpdate() { for (i in 0...4000) Sys.println(StringTools.lpad('', 'x', 100)); }"},
      {"sysPrintNoLine", "function onUpdate() { for (i in 0...4000) Sys.print(StringTools.lpad('', 'x', 100)); }"},
      {"hxDebugPrint", "function onUpdate() { for (i in 0...4000) debugPrint(StringTools.lpad('', 'x', 100)); }"},
      {"hxDebugList", "function onUpdate() { for (i in 0...4000) game.addTextToDebug(StringTools.lpad('', 'x', 100), 0); }"},
  };
  for (const Attack& printer : hxPrinters) {
    HScript* s = startHx(printer.name, printer.body);
    ASSERT_TRUE(s);
    // The hook is called inside the measured function, so that loading the script isn't part of
    // the bytes.
    EXPECT_PRED1(heard, consoleBytes([&] { playState()->callOnHScript("onUpdate"); })) << printer.name;
    EXPECT_EQ(count(std::string("hx/") + printer.name + ".hx: output suppressed"), 1) << printer.name;
  }
  // What the game says about a script is said however much it printed.
  WorkBudget::bound = 0.05;
  traces.clear();
  auto spinner = run("floodThenSpin",
                     "function onUpdate() for i = 1, 4000 do debugPrint(('x'):rep(100)) end while true do end end");
  call(*spinner, "onUpdate");
  // Both lines are needed: the script's allowance is spent by the time it spins, and the game's
  // own line about it must still come through.
  EXPECT_EQ(count("lua/floodThenSpin.lua: output suppressed"), 1);
  EXPECT_EQ(count("lua/floodThenSpin.lua: onUpdate ran past its work budget and was ended"), 1) << lastLines();
  spinner->stop();
  runtime::ScriptOutput::reset();
  EXPECT_TRUE(toTheEnd());
}

}  // namespace
}  // namespace vortalua::testing

namespace vortalua::testing {
namespace {

// The play tool in a child process, on a mod whose script works (almost) all the time.
class StopSignal : public states::testing::PlayFixture {};

// Starts the real tool, waits until the script says it is running, sends SIGTERM and then looks at
// how the process ended and at what it left on disk.
TEST_F(StopSignal, EndsThePlayToolWhileAScriptRunsWithTheSavesWritten) {
  namespace fs = std::filesystem;
  const fs::path mod = gameFolder() / "mods" / "luatest";
  fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/lua", mod, fs::copy_options::recursive);
  // Well under the budget every frame, so it is never switched off, even on a machine so
  // busy that a millisecond of work takes many on the clock; it says when it has begun
  // through a file (its printed lines wait in the tool's output buffer).
  std::ofstream(mod / "scripts" / "burn.lua") << R"(
    local frames = 0
    function onCreate() initSaveData('budget') end
    function onUpdate()
      frames = frames + 1
      setDataFromSave('budget', 'frames', frames)
      if frames == 5 then saveFile('luatest/burning.txt', 'yes') end
      local t = os.clock() while os.clock() - t < 0.002 do end
    end
  )";
  // The child gets this folder as its user data, so its saves land in the test's folder and not
  // among the player's.
  const fs::path data = gameFolder() / "userdata", out = gameFolder() / "out.txt";
  fs::create_directories(data);
  // The tool is looked for beside the running test program, so the working directory doesn't
  // matter.
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
  const std::string game = gameFolder().string();
  pid_t pid = ::fork();
  // The child has to become the tool or end: if the exec fails, _exit leaves with 127 at once,
  // without running the test program's clean-up or the remaining tests a second time.
  if (pid == 0) {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ::execl(tool.c_str(), tool.c_str(), "--game", game.c_str(), "--song", "lua-song", "--botplay",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto printed = [&] {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto exited = [&] {
    siginfo_t info{};
    // WNOWAIT leaves the ended child to be collected by the waitpid below, which needs its status.
    // With WNOHANG the call also succeeds when nothing has ended, and the process id then stays 0,
    // hence the second test.
    return ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
  };
  // Generous waits: what is checked is that it ends at all, and how.
  for (int i = 0; i < 600 && !fs::exists(mod / "burning.txt") && !exited(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The loop above gives up after 600 * 50 ms = 30 seconds, or sooner if the tool has ended by
  // itself; the tool's output is then shown as the reason.
  ASSERT_TRUE(fs::exists(mod / "burning.txt")) << printed();
  ASSERT_FALSE(exited()) << printed();
  ::kill(pid, SIGTERM);
  // 200 * 50 ms gives the tool ten seconds to stop.
  for (int i = 0; i < 200 && !exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Noted before the forced kill, after which the child would count as ended in any case.
  const bool ended = exited();
  // Without this, waitpid would block for as long as the tool kept running.
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Checked only after the child has been collected, so a failure here leaves no process behind.
  ASSERT_TRUE(ended) << "still running ten seconds after SIGTERM\n" << printed();
  // The tool has to leave by itself after catching the signal; being ended by the signal would
  // mean that its closing work was skipped.
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  // The script's save, never flushed by the script itself, is on disk.
  std::string saved;
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file() && entry.path().filename().string().starts_with("budget")) {
      std::ifstream in(entry.path());
      saved.assign(std::istreambuf_iterator<char>(in), {});
    }
  // frames is the field the script sets each frame, so finding it in the file shows that the save
  // was written on the way out.
  EXPECT_NE(saved.find("frames"), std::string::npos) << printed();
}

}  // namespace
}  // namespace vortalua::testing
