/*
 * Checks the random generator and the numeric helpers, both directly and through script calls.
 * Tests of random draws either fix the seed and check bounds over many rounds, or choose arguments
 * that leave one possible answer. That way they do not depend on the exact numbers of the
 * sequence.
 */
#include "flixel/math/FlxRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flixel/math/FlxMath.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::math::FlxMath;
using flixel::math::FlxRandom;
using runtime::Dynamic;

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  FlxRandom a(1234), b(1234);
  // Both generators have to make the same calls in the same order, as each draw moves the state.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.intRange(0, 1000), b.intRange(0, 1000));
  a.setCurrentSeed(99);
  b.setCurrentSeed(99);
  EXPECT_EQ(a.floatRange(), b.floatRange());
  // 1234 is already within the generator's range, so it reads back unchanged.
  EXPECT_EQ(FlxRandom(1234).getInitialSeed(), 1234);
}

TEST(RandomTest, WholeNumbersStayInBoundsAndSkipExclusions) {
  FlxRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.intRange(5, 1, {2, 4});  // bounds in either order
    ASSERT_TRUE(v >= 1 && v <= 5) << v;
    ASSERT_TRUE(v != 2 && v != 4) << v;
    seen.insert(v);
  }
  // 2000 draws over three remaining values also show that each of them can be reached, not just
  // that the excluded ones are missing.
  EXPECT_EQ(seen, (std::set<int>{1, 3, 5}));
  EXPECT_EQ(r.intRange(3, 3, {3}), 3);        // equal bounds give that bound, even excluded
  EXPECT_EQ(r.intRange(0, 2, {0, 1, 2}), 0);  // nothing left: the lower bound, never a hang
}

TEST(RandomTest, FloatsChancesSignsAndPicks) {
  FlxRandom r(42);
  for (int i = 0; i < 1000; ++i) {
    double f = r.floatRange(-20, 20);
    ASSERT_GE(f, -20);
    ASSERT_LT(f, 20);
    // The two ends are exact: a draw is always below 100 and never below 0.
    ASSERT_TRUE(r.boolChance(100));
    ASSERT_FALSE(r.boolChance(0));
    int s = r.sign();
    ASSERT_TRUE(s == 1 || s == -1);
  }
  EXPECT_EQ(r.weightedPick({0, 0, 5}), 2);
  auto items = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(1), Dynamic(2), Dynamic(3), Dynamic(4)});
  for (int i = 0; i < 50; ++i) {
    // Indices 1 and 2, both included, hold the values 2 and 3.
    int v = r.getObject(items.get(), {}, 1, 2).toInt();
    ASSERT_TRUE(v == 2 || v == 3);
  }
  EXPECT_TRUE(r.getObject(runtime::make<runtime::Array>().get()).isNull());
  r.shuffleArray(items.get());
  std::vector<int> after;
  for (int i = 0; i < 4; ++i) after.push_back(items->at(i).toInt());
  // Sorting removes the random order, leaving a check that no element was lost or doubled.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<int>{1, 2, 3, 4}));
}

TEST(RandomTest, ScriptsDrawThroughFlxGRandomByName) {
  Dynamic random = runtime::ClassValue::find("flixel.FlxG")->getField("random");
  Dynamic v = runtime::testing::callOn(
      random, "int",
      {Dynamic(0), Dynamic(4), runtime::testing::array({Dynamic(0), Dynamic(1), Dynamic(2), Dynamic(3)})});
  // The global generator's seed is not set here, so the exclusions leave 4 as the only result.
  EXPECT_EQ(v, Dynamic(4));
  Dynamic f = runtime::testing::callOn(random, "float", {Dynamic(5), Dynamic(7)});
  EXPECT_TRUE(f.isFloat());
  EXPECT_GE(f.toFloat(), 5);
}

TEST(MathTest, WrapRoundRemapAndBound) {
  struct Wrap {
    int value, min, max, expected;
  };
  // The rows cover a value above the range, one just below, one several ranges below, one inside,
  // and a range of a single value, which returns that value for any input.
  for (const Wrap& w :
       std::initializer_list<Wrap>{{5, 0, 3, 1}, {-1, 0, 3, 3}, {-9, 0, 3, 3}, {2, 0, 3, 2}, {7, 5, 5, 5}})
    EXPECT_EQ(FlxMath::wrap(w.value, w.min, w.max), w.expected) << w.value << " in " << w.min << ".." << w.max;
  // An empty range is the script-visible error, not a division by zero.
  EXPECT_EQ(runtime::testing::scriptErrorOf([] { FlxMath::wrap(1, 0, -1); }), "Mod by 0 Error.");
  EXPECT_EQ(FlxMath::roundDecimal(1.23456, 2), 1.23);
  // A half goes up: floor(2.5 + 0.5) is 3.
  EXPECT_EQ(FlxMath::roundDecimal(2.5, 0), 3);
  EXPECT_EQ(FlxMath::remapToRange(5, 0, 10, 100, 200), 150);
  EXPECT_EQ(FlxMath::remapToRange(20, 0, 10, 100, 200), 300);  // no clamping
  EXPECT_EQ(FlxMath::bound(5, 0, 3), 3);
  // Without a minimum the value passes through, as it is already under 3.
  EXPECT_EQ(FlxMath::bound(-5, std::nullopt, 3), -5);
  EXPECT_EQ(FlxMath::lerp(10, 20, 0.25), 12.5);
}

}  // namespace
