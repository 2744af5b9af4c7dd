/*
 * Steps timer managers by hand and checks when timers call back, stop and restart. No real time is
 * waited for: frames calls the global manager's update directly, in steps of 1/60 s unless told
 * otherwise. The last test steps a manager of its own instead.
 */
#include "flixel/util/FlxTimer.h"

#include <gtest/gtest.h>

#include "flixel/util/FlxTimerManager.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::util::FlxTimer;
using runtime::Dynamic;

constexpr double kFrame = 1.0 / 60;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { FlxTimer::globalManager().clear(); }
  // The global manager outlives each test and the callbacks capture test locals by reference, so
  // no timer may stay behind.
  void TearDown() override { FlxTimer::globalManager().clear(); }
  static void frames(int n, double each = kFrame) {
    for (int i = 0; i < n; ++i) FlxTimer::globalManager().update(each);
  }
};

TEST_F(TimerTest, LoopsCallBackOncePerLoopWithProgressAndTimeLeft) {
  std::vector<int> loopsLeft;
  auto t = runtime::make<FlxTimer>();
  t->start(
      0.5, [&](FlxTimer& timer) { loopsLeft.push_back(timer.getLoopsLeft()); }, 3);
  // 15 frames are 0.25 s, half of the first loop.
  frames(15);
  EXPECT_NEAR(t->getProgress(), 0.5, 1e-9);
  EXPECT_NEAR(t->getTimeLeft(), 0.25, 1e-9);
  EXPECT_TRUE(loopsLeft.empty());
  frames(80);  // past 1.5 s
  EXPECT_EQ(loopsLeft, (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->active);
  EXPECT_EQ(FlxTimer::globalManager().size(), 0u);
  frames(60);
  EXPECT_EQ(loopsLeft.size(), 3u);
}

TEST_F(TimerTest, ZeroLoopsRunsForEverAndALongFrameCountsEveryLoopItCovers) {
  int calls = 0;
  auto endless = runtime::make<FlxTimer>();
  endless->start(
      0.1, [&](FlxTimer&) { ++calls; }, 0);
  // 1.05 s covers ten loops and leaves about 0.05 s, so neither this count nor the next one hangs
  // on rounding.
  frames(63);
  EXPECT_EQ(calls, 10);
  EXPECT_TRUE(endless->active);
  // One hitch of half a second: five loops, five calls.
  frames(1, 0.5);
  EXPECT_EQ(calls, 15);
}

TEST_F(TimerTest, CancelAndRestartFromInsideTheCallback) {
  int calls = 0;
  auto t = runtime::make<FlxTimer>();
  t->start(
      0.1,
      [&](FlxTimer& timer) {
        if (++calls == 2) timer.cancel();
      },
      0);
  // One second has room for about ten loops; the cancel in the second call stops the rest.
  frames(60);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(t->active);

  int restarts = 0;
  auto r = runtime::make<FlxTimer>();
  r->start(0.1, [&](FlxTimer& timer) {
    // Calls 1 and 2 restart the timer at 0.2 s with the same callback; call 3 lets it end.
    if (++restarts < 3) timer.reset(0.2);
  });
  // 0.1 s is six frames and 0.2 s twelve, so 7 and 13 leave one spare for rounding.
  frames(7);
  EXPECT_EQ(restarts, 1);
  frames(13);
  EXPECT_EQ(restarts, 2);
  frames(13);
  EXPECT_EQ(restarts, 3);
  frames(60);
  EXPECT_EQ(restarts, 3);
}

TEST_F(TimerTest, ScriptsStartTimersWithDefaultsAndCallbacks) {
  int calls = 0;
  Dynamic timer = runtime::testing::construct("flixel.util.FlxTimer");
  Dynamic fn(runtime::makeFunction([&](runtime::Args a) {
    EXPECT_EQ(a[0].asObject(), timer.asObject());
    ++calls;
    return Dynamic();
  }));
  // loops is left out and takes the registered default of 1.
  runtime::testing::callOn(timer, "start", {Dynamic(0.25), fn});
  frames(10);
  EXPECT_NEAR(timer.get("timeLeft").toFloat(), 0.25 - 10 * kFrame, 1e-9);
  EXPECT_EQ(timer.get("loopsLeft"), Dynamic(1));
  // 16 frames in all are about 0.267 s, just past 0.25.
  frames(6);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timer.get("finished"), Dynamic(true));
  // A timer whose callback is not a function still runs out quietly.
  Dynamic quiet = runtime::testing::construct("flixel.util.FlxTimer");
  runtime::testing::callOn(quiet, "start", {Dynamic(0.1), Dynamic("not a function")});
  frames(10);
  EXPECT_EQ(quiet.get("finished"), Dynamic(true));
}

TEST_F(TimerTest, ATimerOfItsOwnManagerRunsOnlyWithThatManager) {
  auto own = runtime::make<flixel::util::FlxTimerManager>();
  int calls = 0;
  auto t = runtime::make<FlxTimer>(own.get());
  t->start(0.1, [&](FlxTimer&) { ++calls; });
  // Half a second on the global manager must not step this timer; seven frames of its own manager,
  // about 0.117 s, finish its loop.
  frames(30);
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 7; ++i) own->update(kFrame);
  EXPECT_EQ(calls, 1);
}

}  // namespace
