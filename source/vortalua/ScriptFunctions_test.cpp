/*
 * Runs small Lua scripts inside the fixture's game and checks what they do to each other and to
 * the song. Most tests start a song first and then drive a script by calling its functions from
 * C++, reading the outcome from return values, trace lines, the song's script list and its fields.
 * One test runs without a song to show that starting another script fails there.
 */
#include "vortalua/ScriptFunctions.h"

#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

class Scripts : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it is checked again before a
    // song is started.
    if (IsSkipped()) return;
    play("tiny");
  }
};

TEST_F(Scripts, ScriptsReachEachOther) {
  // Started before "a", which looks it up by path. The number is written as text on purpose, to
  // show how it arrives on the other side.
  auto b = run("b", R"(
    number = '12' word = 'hi' flag = true list = {1}
    function greet(who) heard = who end
    function heardValue() return heard end
    function onPing() pinged = (pinged or 0) + 1 end
    function pings() return pinged end
  )");
  // go() returns its findings as one list, and the checks below read it by position, from 0 for
  // the first isRunning to 9 for the count.
  auto a = run("a", R"(
    function go()
      callScript('lua/b', 'greet', {'a'})
      return {isRunning('lua/b'), isRunning('lua/b.lua'), isRunning('lua/none'),
              getGlobalFromScript('lua/b', 'number'), getGlobalFromScript('lua/b', 'word'),
              getGlobalFromScript('lua/b', 'flag'), getGlobalFromScript('lua/b', 'list') == nil,
              -- a table or a missing global is one nil, so it can be passed on
              tostring(getGlobalFromScript('lua/b', 'list')), tostring(getGlobalFromScript('lua/b', 'none')),
              select('#', getGlobalFromScript('lua/b', 'none'))}
    end
    function set() setGlobalFromScript('lua/b.lua', 'heard', 'set') end
    function onPing() pinged = true end
    function broadcast(self) callOnLuas('onPing', {}, false, self) return pinged end
    function shared() return {setVar('x', {1, 2}), getVar('never') == nil} end
  )");
  auto r = held<runtime::ArrayBase>(call(*a, "go"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->at(0), Dynamic(true));
  EXPECT_EQ(r->at(1), Dynamic(true));
  EXPECT_EQ(r->at(2), Dynamic(false));
  // The text '12' reads as a number, so it arrives as the float 12 and not as a string.
  EXPECT_TRUE(r->at(3).isFloat());
  EXPECT_EQ(r->at(3).toFloat(), 12);
  EXPECT_EQ(r->at(4).toString(), "hi");
  EXPECT_EQ(r->at(5), Dynamic(true));
  EXPECT_EQ(r->at(6), Dynamic(true));
  // tostring raises an error when it is given no value at all, so the text "nil" shows that one
  // nil was really returned.
  EXPECT_EQ(r->at(7).toString(), "nil");
  EXPECT_EQ(r->at(8).toString(), "nil");
  EXPECT_EQ(r->at(9).toFloat(), 1);
  EXPECT_EQ(call(*b, "heardValue").toString(), "a");
  call(*a, "set");
  EXPECT_EQ(call(*b, "heardValue").toString(), "set");
  // By default a script does not hear its own broadcast.
  EXPECT_EQ(call(*a, "broadcast", {Dynamic(true)}), BopkinLua::Function_Continue);
  // The ping reached b once, while a's own pinged stayed nil, which call() reports as
  // Function_Continue.
  EXPECT_EQ(call(*b, "pings").toFloat(), 1);
  // With ignoreSelf false, a's own onPing runs before the broadcast returns, so pinged is already
  // true.
  EXPECT_EQ(call(*a, "broadcast", {Dynamic(false)}), Dynamic(true));
  auto shared = held<runtime::ArrayBase>(call(*a, "shared"));
  EXPECT_EQ(shared->at(1), Dynamic(true));
  // The Lua table {1, 2} is stored as an array counted from 0, with its numbers as floats.
  auto* stored = playState()->variables->get(Dynamic("x")).as<runtime::ArrayBase>();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->at(0).isFloat());
}

class ScriptsWithoutASong : public LuaFixture {};

// Outside a song there is no list for a started script to live in and be stopped from.
TEST_F(ScriptsWithoutASong, StartNoOtherScript) {
  // Writes a file as soon as it runs, so the missing file at the end proves that it did not start.
  write("started", "saveFile('started.txt', 'yes')");
  // pcall catches the error and select(2, ...) hands back its message. Both values of forced
  // matter: without it the search for a running copy already needs the song, and with it that
  // search is skipped and the later check must refuse.
  auto a = run("starter", "function start(forced) return select(2, pcall(addLuaScript, 'lua/started', forced)) end");
  for (bool forced : {false, true})
    EXPECT_NE(call(*a, "start", {Dynamic(forced)}).toString().find("no song is being played"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(gameFolder() / "mods/started.txt"));
  // There is no song to stop this script at its end, so the test does it.
  a->stop();
}

TEST_F(Scripts, StartingAndStoppingByFile) {
  write("extra", "luaDebugMode = true function name() return scriptName end");
  auto a = run("starter", R"(
    luaDebugMode = true
    function twice() addLuaScript('lua/extra') addLuaScript('lua/extra') end
    function both() addLuaScript('lua/extra', true) end
    function missing() addLuaScript('lua/nothing') end
    function removeKeep() return removeLuaScript('lua/extra', true) end
    function removeIt() return removeLuaScript('lua/extra') end
    function names() return getRunningScripts() end
  )");
  // Counts by the resolved name with its ending, although the scripts below ask for 'lua/extra'.
  auto count = [&] {
    int n = 0;
    for (const Dynamic& v : playState()->luaArray->items)
      if (auto* s = v.as<BopkinLua>(); s && s->scriptName == "lua/extra.lua") ++n;
    return n;
  };
  call(*a, "twice");
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(traced("addLuaScript: The script \"lua/extra.lua\" is already running!"));
  call(*a, "both");
  EXPECT_EQ(count(), 2);
  call(*a, "missing");
  EXPECT_TRUE(traced("addLuaScript: Script doesn't exist!"));
  // With ignoreCheck true the running copies are left alone, so two are still there for the next
  // call.
  EXPECT_EQ(call(*a, "removeKeep"), Dynamic(false));
  EXPECT_TRUE(traced("removeLuaScript: Script lua/extra isn't running!"));
  EXPECT_EQ(call(*a, "removeIt"), Dynamic(true));
  // Of the two copies one was stopped, and the other goes on.
  EXPECT_EQ(count(), 1);
  auto names = held<runtime::ArrayBase>(call(*a, "names"));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->length(), playState()->luaArray->length());
}

TEST_F(Scripts, ScoreHealthAndSaturatingNumbers) {
  auto s = run("score", R"(
    function go()
      setScore(1e12) local big = getScore()
      setScore(0 / 0) local nan = getScore()
      addHits(2) setHealth(5) addHealth(-7)
      setRatingName('mine')
      return {big, nan, getHits(), getHealth()}
    end
  )");
  auto r = held<runtime::ArrayBase>(call(*s, "go"));
  ASSERT_TRUE(r);
  // 1e12 does not fit a 32-bit integer and stops at its largest value, while 0 / 0, which is not a
  // number, becomes 0.
  EXPECT_EQ(r->at(0).toFloat(), 2147483647.0);
  EXPECT_EQ(r->at(1).toFloat(), 0);
  EXPECT_EQ(r->at(2).toFloat(), 2);
  // 5 - 7 is -2: the setters neither cap the 5 nor hold the result at zero.
  EXPECT_EQ(r->at(3).toFloat(), -2);
  EXPECT_EQ(playState()->ratingName, "mine");
}

TEST_F(Scripts, DebugPrintColoursAndLocalFunctionsPerScript) {
  auto a = run("pa", "function p() debugPrint('green text', '0xFF00FF00') debugPrint() end");
  // The second debugPrint has no arguments and must get through without an error.
  call(*a, "p");
  EXPECT_TRUE(traced("green text"));
  auto b = run("pb", "function c() close() end");
  call(*b, "c");
  // close is registered for each script by itself, so b's call leaves a open.
  EXPECT_TRUE(b->closed);
  EXPECT_FALSE(a->closed);
}

}  // namespace
}  // namespace vortalua::testing
