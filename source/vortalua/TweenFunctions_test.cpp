/*
 * Runs small Lua scripts in a loaded song, steps a number of frames, and checks the results in the
 * play state and in a log that the scripts write. The scripts' hooks fill the log through the
 * shared logger text, and log() fetches it as one string. Together the tests pin how tags are
 * freed, replaced and reused, how named hooks are called and how note numbers wrap.
 */
#include "vortalua/TweenFunctions.h"

#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

class Tweens : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so it is checked here before a
    // song is loaded.
    if (IsSkipped()) return;
    play("tiny");
  }
  // The script's `log` table, joined by ";".
  static std::string log(BopkinLua& s) { return call(s, "joined").toString(); }
};

// Put in front of a script, this gives it note(), which joins its values with commas, and
// joined(), which joins the entries with semicolons.
constexpr const char* kLogger = R"(
  log = {}
  function note(...) local parts = {} for i, v in ipairs({...}) do parts[i] = tostring(v) end
    log[#log + 1] = table.concat(parts, ',') end
  function joined() return table.concat(log, ';') end
)";

TEST_F(Tweens, TimersCountTheirLoopsAndFreeTheTagFirst) {
  auto s = run("timers", std::string(kLogger) + R"(
    function onCreate() runTimer('once', 0.1) runTimer('thrice', 0.1, 3) end
    function onTimerCompleted(tag, loops, left)
      note(tag, loops, left, luaSpriteExists('x'))
      if tag == 'once' then runTimer('once', 0.1, 1) note('again') end
    end
  )");
  frames(8);
  auto* p = playState();
  // Searching backwards from position 0 can match only at the start, so this entry has to be the
  // first. One loop with one elapsed leaves 0.
  EXPECT_EQ(log(*s).rfind("once,1,0,false;again", 0), 0u) << log(*s);
  // The hook re-used the tag: the new timer keeps it.
  EXPECT_TRUE(p->modchartTimers->exists(Dynamic("once")));
  frames(20);
  EXPECT_NE(log(*s).find("thrice,3,2"), std::string::npos);
  EXPECT_NE(log(*s).find("thrice,3,0"), std::string::npos);
  // The hook does not restart this timer, so its tag is gone after the third loop.
  EXPECT_FALSE(p->modchartTimers->exists(Dynamic("thrice")));
}

TEST_F(Tweens, ObjectTweensReplaceByTagAndReportTheirEnd) {
  auto s = run("tweens", std::string(kLogger) + R"(
    function onCreate()
      doTweenX('move', 'boyfriend', 500, 0.2, 'quadOut')
      doTweenX('move', 'boyfriend', 600, 0.2, 'quadOut')
      doTweenAlpha('fade', 'dad', 0.5, 0.1)
      doTweenX('lost', 'nobody', 1, 0.1)
      luaDebugMode = true
      doTweenColor('tint', 'nobody', 'red', 0.1)
    end
    function onTweenCompleted(tag, path) note(tag, path) if tag == 'fade' then doTweenAlpha('fade', 'dad', 1, 0.1) end end
  )");
  frames(20);
  auto* p = playState();
  // The second tween under 'move' took over from the one to 500.
  EXPECT_EQ(p->boyfriend->x, 600);
  EXPECT_NE(log(*s).find("move,boyfriend"), std::string::npos);
  // A second entry would mean that the replaced tween had reported its end as well.
  EXPECT_EQ(log(*s).find("move,boyfriend", log(*s).find("move,boyfriend") + 1), std::string::npos);
  EXPECT_NE(log(*s).find("fade,dad"), std::string::npos);
  EXPECT_TRUE(traced("doTweenColor: Couldnt find object: nobody"));
  EXPECT_FALSE(p->modchartTweens->exists(Dynamic("move")));
}

TEST_F(Tweens, StartTweenCallsItsNamedHooksAndLoopsKeepTheirTag) {
  auto s = run("start", std::string(kLogger) + R"(
    function onCreate()
      startTween('spin', 'dad', {angle = 90}, 0.1, {type = 'looping', onComplete = 'cycled'})
      startTween('once', 'gf', {alpha = 0}, 0.1, {ease = 'sineIn', onComplete = 'ended'})
    end
    function cycled(tag, path) note('cycle', tag, path) end
    function ended(tag, path) note('end', tag, path) end
    function noTable() return pcall(startTween, 'bad', 'dad', {x = 1}, 1) end
  )");
  frames(30);
  auto* p = playState();
  EXPECT_NE(log(*s).find("cycle,spin,dad;"), std::string::npos);
  EXPECT_NE(log(*s).find("end,once,gf"), std::string::npos);
  // The looping tween has run its hook but keeps its tag; the one that runs once has given its tag
  // up.
  EXPECT_TRUE(p->modchartTweens->exists(Dynamic("spin")));
  EXPECT_FALSE(p->modchartTweens->exists(Dynamic("once")));
  EXPECT_EQ(call(*s, "noTable"), Dynamic(false));
}

TEST_F(Tweens, NoteTweensWrapTheirIndexAndCancelFromTheirHook) {
  auto s = run("notes", std::string(kLogger) + R"(
    function onCreate()
      noteTweenX('n', 9, 321, 0.1)
      noteTweenAlpha('neg', -3, 0.5, 0.1)
    end
    function onTweenCompleted(tag) note(tag) cancelTween(tag) end
  )");
  frames(15);
  auto* p = playState();
  // Note 9 lands on receptor 1 and note -3 on receptor 0.
  EXPECT_EQ(p->strumLineNotes->member(1)->x, 321);
  EXPECT_EQ(p->strumLineNotes->member(0)->getAlpha(), 0.5);
  EXPECT_NE(log(*s).find("n"), std::string::npos);
}

TEST_F(Tweens, NoteTweensWithoutReceptorsFailAsModByZero) {
  auto s = run("empty", "function go() local ok, e = pcall(noteTweenY, 't', 0, 1, 1) return e end");
  // The group itself stays and only its members go, so the failure comes from a count of zero and
  // not from a missing group.
  playState()->strumLineNotes->members->clearAll();
  // The thrown ScriptError reaches Lua as an error that pcall returns, with the callback prefix in
  // front of its text.
  EXPECT_NE(call(*s, "go").toString().find("CALLBACK ERROR! Mod by 0 Error."), std::string::npos);
}

}  // namespace
}  // namespace vortalua::testing
