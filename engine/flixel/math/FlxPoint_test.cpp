#include "flixel/math/FlxPoint.h"

#include <gtest/gtest.h>

#include "flixel/util/FlxSignal.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::math::FlxPoint;
using runtime::Dynamic;

TEST(PointTest, PutPointsAreHandedOutAgainAndWeakOnesReturnAfterOneUse) {
  auto p = FlxPoint::get(1, 2);
  FlxPoint* raw = p.get();
  const size_t before = FlxPoint::poolSize();
  p->put();
  p->put();  // a second put does not pool it twice
  EXPECT_EQ(FlxPoint::poolSize(), before + 1);
  p.reset();
  auto again = FlxPoint::get(5, 6);
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->x, 5);
  // A weak point given to a method goes back by itself.
  auto weak = FlxPoint::weak(3, 4);
  const size_t pooled = FlxPoint::poolSize();
  ASSERT_TRUE(weak->isWeak());
  runtime::testing::callOn(Dynamic(again), "addPoint", {Dynamic(weak)});
  EXPECT_FALSE(weak->isWeak());
  EXPECT_EQ(again->x, 8);
  EXPECT_EQ(FlxPoint::poolSize(), pooled + 1);
  auto plain = FlxPoint::get(1, 1);  // takes the weak one back out
  runtime::testing::callOn(Dynamic(again), "addPoint", {Dynamic(plain)});
  EXPECT_EQ(FlxPoint::poolSize(), pooled);  // a point that is not weak stays with its owner
  EXPECT_NEAR(FlxPoint(0, 0).distanceTo(FlxPoint(3, 4)), 5, 1e-12);
  EXPECT_NEAR(FlxPoint(0, 0).degreesTo(FlxPoint(0, 10)), 90, 1e-12);
}

TEST(SignalTest, HandlersRunInOrderOnceHandlersLeaveAndChangesWaitForTheNextDispatch) {
  auto s = runtime::make<flixel::util::FlxSignal>();
  std::vector<std::string> calls;
  flixel::util::FlxSignal::Handler second;
  auto first = s->add([&](runtime::Args) {
    calls.push_back("first");
    s->remove(second);                                        // not called any more, even now
    s->add([&](runtime::Args) { calls.push_back("late"); });  // from the next dispatch on
  });
  second = s->add([&](runtime::Args) { calls.push_back("second"); });
  auto once = runtime::makeFunction([&](runtime::Args a) {
    calls.push_back("once " + a[0].toString());
    return Dynamic();
  });
  s->addOnce(once);
  s->emit(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "once 7"}));
  calls.clear();
  s->remove(first);
  s->emit(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
  s->removeAll();
  s->emit(9);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
