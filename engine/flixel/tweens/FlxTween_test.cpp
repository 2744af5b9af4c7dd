/*
 * Checks tweens by stepping the global manager frame by frame and reading back the fields they
 * move. The fixture supplies a target with x and y at 0, a helper that starts a tween of x, and
 * callbacks that log their names into calls. No real time passes: a test advances the clock only
 * through frames(), at 60 steps to the second, so expected values follow from the frame count.
 * Since the manager is shared by the whole process, it is emptied before and after each test.
 */
#include "flixel/tweens/FlxTween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxColor.h"
#include "runtime/Anon.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::tweens::FlxEase;
using flixel::tweens::FlxTween;
using flixel::tweens::TweenOptions;
using runtime::Dynamic;

// Adding 1/60 repeatedly is not exact in binary, so values in the middle of a run are compared
// with a tolerance.
constexpr double kFrame = 1.0 / 60;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager().clear();
    target = runtime::make<runtime::Anon>();
    target->setField("x", Dynamic(0.0));
    target->setField("y", Dynamic(0.0));
  }
  // The callbacks made by note() hold a bare pointer to this fixture, so tweens still running must
  // be dropped before it goes away.
  void TearDown() override { manager().clear(); }
  static flixel::tweens::FlxTweenManager& manager() { return FlxTween::globalManager(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) manager().update(kFrame);
  }
  double x() const { return target->getField("x").toFloat(); }
  // A tween of target.x to `to` over `seconds`.
  runtime::Ref<flixel::tweens::misc::VarTween> tweenX(double to, double seconds, TweenOptions options = {}) {
    auto values = runtime::make<runtime::Anon>();
    values->setField("x", Dynamic(to));
    // The manager keeps the tween running, so a test may ignore the returned reference.
    return FlxTween::tween(target.get(), Dynamic(values), seconds, options);
  }
  // A callback that appends `what` to calls.
  Dynamic note(const std::string& what) {
    return Dynamic(runtime::makeFunction([this, what](runtime::Args) {
      calls.push_back(what);
      return Dynamic();
    }));
  }

  runtime::Ref<runtime::Anon> target;
  std::vector<std::string> calls;
};

// The middle value tells the curves apart: quadIn gives 0.5 * 0.5 = 0.25 and quadOut mirrors it as
// 1 - 0.25 = 0.75. An InOut curve is symmetric and gives 0.5. The back curves leave the range 0 to
// 1, and the elastic ones cross 0 or 1 exactly at the middle.
TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndPassesItsMidPoint) {
  struct Case {
    const char* name;
    double mid;
  };
  const Case cases[] = {
      {"linear", 0.5},
      {"quadIn", 0.25},
      {"quadOut", 0.75},
      {"quadInOut", 0.5},
      {"cubeIn", 0.125},
      {"cubeOut", 0.875},
      {"cubeInOut", 0.5},
      {"quartIn", 0.0625},
      {"quartOut", 0.9375},
      {"quartInOut", 0.5},
      {"quintIn", 0.03125},
      {"quintOut", 0.96875},
      {"quintInOut", 0.5},
      {"smoothStepIn", 0.3125},
      {"smoothStepOut", 0.6875},
      {"smoothStepInOut", 0.5},
      {"smootherStepIn", 0.20703125},
      {"smootherStepOut", 0.79296875},
      {"smootherStepInOut", 0.5},
      {"sineIn", 1 - std::sqrt(0.5)},
      {"sineOut", std::sqrt(0.5)},
      {"sineInOut", 0.5},
      {"bounceIn", 0.234375},
      {"bounceOut", 0.765625},
      {"bounceInOut", 0.5},
      {"circIn", 1 - std::sqrt(0.75)},
      {"circOut", std::sqrt(0.75)},
      {"circInOut", 0.5},
      {"expoIn", 0.03125},
      {"expoOut", 0.96875},
      {"expoInOut", 0.5},
      {"backIn", -0.0876975},
      {"backOut", 1.0876975},
      {"backInOut", 0.5},
      {"elasticIn", 0},
      {"elasticOut", 1},
      {"elasticInOut", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ease = FlxEase::byName(c.name);
    ASSERT_NE(ease, nullptr);
    EXPECT_NEAR(ease(0), 0, 1e-9);
    EXPECT_NEAR(ease(1), 1, 1e-9);
    EXPECT_NEAR(ease(0.5), c.mid, 1e-6);
    // Scripts reach the same curve as a function value of FlxEase.
    Dynamic fn = runtime::ClassValue::find("flixel.tweens.FlxEase")->getField(c.name);
    Dynamic half[] = {Dynamic(0.5)};
    EXPECT_NEAR(fn(half).toFloat(), c.mid, 1e-6);
  }
}

TEST_F(TweenTest, OneShotMovesTheFieldLandsExactlyOnTheEndAndLeavesTheManager) {
  TweenOptions o;
  o.ease = &FlxEase::quadOut;
  o.onComplete = note("complete");
  auto t = tweenX(100, 1, o);
  frames(30);
  // quadOut turns half of the time into 0.75 of the way, while getPercent() reports the time
  // without the ease and stays at 0.5.
  EXPECT_NEAR(x(), 75, 1e-6);
  EXPECT_NEAR(t->getPercent(), 0.5, 1e-9);
  frames(30);
  // Compared exactly: the last step must land on the goal itself, with no rounding left from the
  // sum of the frames.
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(calls, std::vector<std::string>{"complete"});
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(manager().size(), 0u);
  // Half a second more shows that a tween that has left the manager does not complete a second
  // time.
  frames(30);
  EXPECT_EQ(calls.size(), 1u);
}

// The times lie past the end of a run so that the restart shows. At 1.25 s a loop is 0.25 into its
// second run, x = 25, while a ping-pong is 0.25 into its way back, x = 75. At 2.25 s the ping-pong
// moves forward again, x = 25.
TEST_F(TweenTest, TypesDecideWhatHappensAtTheEnd) {
  struct Case {
    const char* name;
    int type;
    double seconds;  // since the start, tween of 1 s from 0 to 100, linear
    double x;
    size_t inManager;
  };
  const Case cases[] = {
      {"oneshot", FlxTween::ONESHOT, 1.5, 100, 0},         {"persist", FlxTween::PERSIST, 1.5, 100, 1},
      {"looping", FlxTween::LOOPING, 1.25, 25, 1},         {"pingpong back", FlxTween::PINGPONG, 1.25, 75, 1},
      {"pingpong again", FlxTween::PINGPONG, 2.25, 25, 1}, {"backward", FlxTween::BACKWARD, 0.25, 75, 1},
      {"backward end", FlxTween::BACKWARD, 1.5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager().clear();
    // The tween takes its start from the field, so the value left by the previous case has to be
    // reset.
    target->setField("x", Dynamic(0.0));
    TweenOptions o;
    o.type = c.type;
    tweenX(100, 1, o);
    frames(static_cast<int>(std::lround(c.seconds * 60)));
    EXPECT_NEAR(x(), c.x, 1e-6);
    EXPECT_EQ(manager().size(), c.inManager);
  }
}

TEST_F(TweenTest, DelaysHoldTheStartAndEachLoop) {
  TweenOptions o;
  o.type = FlxTween::LOOPING;
  o.startDelay = 0.5;
  o.loopDelay = 0.25;
  o.onStart = note("start");
  o.onComplete = note("complete");
  tweenX(100, 1, o);
  // 29 frames are about 0.483 s, just short of the 0.5 s delay, so neither the value nor onStart
  // may have moved yet.
  frames(29);
  EXPECT_EQ(x(), 0);
  EXPECT_TRUE(calls.empty());
  frames(31);  // 1 s: half way
  EXPECT_NEAR(x(), 50, 1e-6);
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
  frames(31);  // just past 1.5 s: the first run ended
  EXPECT_NEAR(x(), 100, 1e-9);
  frames(14);  // in the loop delay: still at the end
  EXPECT_NEAR(x(), 100, 1e-9);
  frames(30);  // 2.25 s: half of the second run, which began after 0.25 s of delay
  // One frame is worth 100 / 60, about 1.67, so the tolerance of 2 allows the second run to begin
  // one frame earlier or later through rounding.
  EXPECT_NEAR(x(), 50, 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
}

TEST_F(TweenTest, CallbacksComeInOrderAndACancelledTweenNeverCompletes) {
  TweenOptions o;
  o.onStart = note("start");
  o.onUpdate = note("update");
  o.onComplete = note("complete");
  // The run lasts three frames: the first two report an update, the third reports complete in
  // place of an update, and the last two of the five frames add nothing.
  tweenX(100, 3.0 / 60, o);
  frames(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "complete"}));

  calls.clear();
  target->setField("x", Dynamic(0.0));
  TweenOptions c;
  c.onComplete = note("complete");
  runtime::Ref<FlxTween> self;
  c.onUpdate = Dynamic(runtime::makeFunction([&](runtime::Args a) {
    a[0].as<FlxTween>()->cancel();
    return Dynamic();
  }));
  auto t = tweenX(100, 1, c);
  // Twice the tween's duration, so a tween that had survived cancel() would have reached 100 and
  // logged its completion.
  frames(120);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(t->active);
  EXPECT_LT(x(), 100);
}

TEST_F(TweenTest, CancelTweensOfStopsOnlyTheNamedFields) {
  auto xs = tweenX(100, 1);
  auto values = runtime::make<runtime::Anon>();
  values->setField("y", Dynamic(50.0));
  auto ys = FlxTween::tween(target.get(), Dynamic(values), 1);
  // The x tween is stopped about a sixth of the way, while y gets 70 frames in total and so passes
  // its end.
  frames(10);
  FlxTween::cancelTweensOf(target.get(), {"x"});
  EXPECT_FALSE(xs->active);
  EXPECT_TRUE(ys->active);
  frames(60);
  EXPECT_LT(x(), 100);
  EXPECT_EQ(target->getField("y").toFloat(), 50);
  // Through the registry, no field list: every tween of the object.
  tweenX(100, 1);
  runtime::testing::callStatic("flixel.tweens.FlxTween", "cancelTweensOf", {Dynamic(target)});
  EXPECT_EQ(manager().size(), 0u);
}

TEST_F(TweenTest, DottedPathsReachIntoSubObjects) {
  auto scale = runtime::make<runtime::Anon>();
  scale->setField("x", Dynamic(1.0));
  target->setField("scale", Dynamic(scale));
  auto values = runtime::make<runtime::Anon>();
  // The path is one literal key of the values record; the tween splits it at the dot. The test
  // keeps its own reference to the sub-object and so sees the write directly.
  values->setField("scale.x", Dynamic(2.0));
  FlxTween::tween(target.get(), Dynamic(values), 1);
  frames(60);
  EXPECT_EQ(scale->getField("x").toFloat(), 2.0);
}

// The calls go through the script registry, so the errors are checked as a script would receive
// them. In turn the field is missing, the field is not a number, the goal is not a number, and the
// target is null.
TEST_F(TweenTest, BadTargetsRaiseCatchableErrorsThatNameTheField) {
  using runtime::testing::scriptErrorOf;
  auto values = [](const char* field, Dynamic v) {
    auto r = runtime::make<runtime::Anon>();
    r->setField(field, v);
    return Dynamic(r);
  };
  target->setField("name", Dynamic("text"));
  auto tween = [&](Dynamic on, Dynamic vals) {
    return scriptErrorOf([&] {
      runtime::testing::callStatic("flixel.tweens.FlxTween", "tween", {on, vals, Dynamic(1.0)});
    });
  };
  EXPECT_NE(tween(Dynamic(target), values("missing", Dynamic(1.0))).find("missing"), std::string::npos);
  EXPECT_NE(tween(Dynamic(target), values("name", Dynamic(1.0))).find("name"), std::string::npos);
  EXPECT_NE(tween(Dynamic(target), values("x", Dynamic("far"))).find("x"), std::string::npos);
  EXPECT_NE(tween(Dynamic(), values("x", Dynamic(1.0))), "");
  // The errors are raised while the tween is being built, so no half-made tween may have joined
  // the manager.
  EXPECT_EQ(manager().size(), 0u);
}

TEST_F(TweenTest, TweensStartedInACallbackBeginWithTheNextUpdate) {
  TweenOptions o;
  runtime::Ref<flixel::tweens::misc::VarTween> second;
  o.onComplete = Dynamic(runtime::makeFunction([&](runtime::Args) {
    auto values = runtime::make<runtime::Anon>();
    values->setField("y", Dynamic(10.0));
    second = FlxTween::tween(target.get(), Dynamic(values), 1);
    return Dynamic();
  }));
  // A duration of one frame makes the first update end the tween and run onComplete, which creates
  // the second tween inside that same update.
  tweenX(100, kFrame, o);
  frames(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(target->getField("y").toFloat(), 0);
  frames(30);
  // 30 of 60 frames give 10 * 0.5 = 5. Had the new tween also been stepped in the update that
  // created it, 31 frames would give about 5.17 and fail.
  EXPECT_NEAR(target->getField("y").toFloat(), 5, 1e-6);
}

TEST_F(TweenTest, NumAndColorTweens) {
  std::vector<double> seen;
  auto n = FlxTween::num(10, 20, 1, {}, Dynamic(runtime::makeFunction([&](runtime::Args a) {
                           seen.push_back(a[0].toFloat());
                           return Dynamic();
                         })));
  auto sprite = runtime::make<runtime::Anon>();
  sprite->setField("color", Dynamic(0));
  sprite->setField("alpha", Dynamic(1.0));
  // The literals do not fit a signed int, hence the casts. Alpha is full at both ends, so only red
  // and green change.
  auto c = FlxTween::color(sprite.get(), 1, static_cast<int>(0xFF000000), static_cast<int>(0xFFFF8000));
  frames(30);
  EXPECT_NEAR(n->value, 15, 1e-6);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 15, 1e-6);
  const int half = sprite->getField("color").toInt();
  // Half of 0xFF is 127.5, so rounding either way has to be accepted.
  EXPECT_NEAR(flixel::util::FlxColor::red(half), 0x80, 1);
  EXPECT_NEAR(flixel::util::FlxColor::green(half), 0x40, 1);
  frames(30);
  EXPECT_EQ(n->value, 20);
  EXPECT_EQ(static_cast<uint32_t>(sprite->getField("color").toInt()), 0xFFFF8000u);
}

}  // namespace
