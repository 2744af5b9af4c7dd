/*
 * Drives flickers by stepping the global timer manager by hand and checks visibility, call-back
 * counts and whether the object still counts as flickering. Times are multiples of 1/8 second, so
 * each test can tell exactly how many switches have happened. The cases cover a full run,
 * replacement, early ending and calls by name through the script registration.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flixel/effects/FlxFlicker.h"
#include "flixel/util/FlxTimerManager.h"
#include "runtime/Function.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxObject;
using flixel::effects::FlxFlicker;
using flixel::util::FlxTimer;

// Steps of 1/64 second with intervals of 1/8 keep the clock exact.
void run(double seconds) {
  // Adding a half rounds to the nearest frame: 0.125 seconds gives 8 steps, just enough for one
  // switch.
  const int frames = int(seconds * 64 + 0.5);
  for (int i = 0; i < frames; ++i) FlxTimer::globalManager().update(1.0 / 64);
}

// The function keeps a reference to n, so the counter variable must outlive the flicker that calls
// it.
runtime::Dynamic counter(int& n) {
  return runtime::Dynamic(runtime::makeFunction([&n](runtime::Args) {
    ++n;
    return runtime::Dynamic();
  }));
}

TEST(Flicker, SwitchesEveryIntervalAndEndsAsAsked) {
  auto o = runtime::make<FlxObject>();
  int done = 0, progress = 0;
  // 1.25 / 0.125 makes ten switches; the loop below stops after nine, just before the end.
  FlxFlicker::flicker(o.get(), 1.25, 0.125, false, true, counter(done), counter(progress));
  EXPECT_TRUE(FlxFlicker::isFlickering(o.get()));
  std::vector<bool> seen;
  for (int i = 0; i < 9; ++i) {
    run(0.125);
    seen.push_back(o->visible);
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true, false, true, false}));
  EXPECT_EQ(done, 0);
  run(0.125);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(progress, 10);
  // The tenth switch alone would show the object; endVisibility false then hides it.
  EXPECT_FALSE(o->visible);  // ending invisible
  EXPECT_FALSE(FlxFlicker::isFlickering(o.get()));
  run(0.625);
  EXPECT_EQ(done, 1);
}

TEST(Flicker, RestartReplacesAndNoRestartKeepsTheRunningOne) {
  auto o = runtime::make<FlxObject>();
  int first = 0, second = 0;
  FlxFlicker* a = FlxFlicker::flicker(o.get(), 1.25, 0.125, true, true, counter(first));
  // Five of the ten switches have run here, so the first flicker is still active when the next two
  // calls come.
  run(0.625);
  FlxFlicker* same = FlxFlicker::flicker(o.get(), 5, 0.125, true, false);
  EXPECT_EQ(same, a);
  FlxFlicker::flicker(o.get(), 0.375, 0.125, true, true, counter(second));
  run(1.0);
  EXPECT_EQ(first, 0);  // the replaced one never completes
  EXPECT_EQ(second, 1);
  // Three switches would leave it hidden, so being visible shows that endVisibility was applied.
  EXPECT_TRUE(o->visible);
}

TEST(Flicker, StopLeavesTheObjectVisibleAndStateSwitchesEndIt) {
  auto o = runtime::make<FlxObject>();
  FlxFlicker::flicker(o.get(), 0, 0.125);  // duration 0: until stopped
  run(0.125);
  EXPECT_FALSE(o->visible);
  // Another 24 switches pass without reaching an end, as zero loops means no limit.
  run(3);
  EXPECT_TRUE(FlxFlicker::isFlickering(o.get()));
  FlxFlicker::stopFlickering(o.get());
  EXPECT_TRUE(o->visible);
  EXPECT_FALSE(FlxFlicker::isFlickering(o.get()));

  FlxFlicker::flicker(o.get(), 2, 0.125);
  FlxTimer::globalManager().clear();  // what a state switch does
  EXPECT_FALSE(FlxFlicker::isFlickering(o.get()));
}

TEST(Flicker, ScriptsStartAndQueryFlickersByName) {
  using runtime::Dynamic;
  auto o = runtime::make<FlxObject>();
  // Only four arguments are passed, so the restart flag and both call-backs come from the
  // registered defaults. 0.25 / 0.125 gives two switches.
  Dynamic f = runtime::testing::callStatic("flixel.effects.FlxFlicker", "flicker",
                                           {Dynamic(o.get()), Dynamic(0.25), Dynamic(0.125), Dynamic(false)});
  ASSERT_TRUE(f.as<FlxFlicker>());
  EXPECT_TRUE(runtime::testing::callStatic("flixel.effects.FlxFlicker", "isFlickering", {Dynamic(o.get())}).truthy());
  run(0.25);
  EXPECT_FALSE(o->visible);
  EXPECT_FALSE(runtime::testing::callStatic("flixel.effects.FlxFlicker", "isFlickering", {Dynamic(o.get())}).truthy());
}

}  // namespace
