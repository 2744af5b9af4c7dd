/*
 * Checks sorting a group by y from C++ and through the script binding, and the text formatTime
 * gives for a table of times.
 */
#include "flixel/util/FlxSort.h"

#include <gtest/gtest.h>

#include "flixel/FlxObject.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/util/FlxStringUtil.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::util::FlxSort;
using flixel::util::FlxStringUtil;
using runtime::Dynamic;

// Reads the y values in list order. The static_cast is unchecked, so the group may hold only
// FlxObject members.
std::vector<double> ys(flixel::group::FlxGroup& g) {
  std::vector<double> out;
  for (auto& m : g.members->items) out.push_back(static_cast<flixel::FlxObject*>(m.get())->y);
  return out;
}

TEST(SortTest, ByYOrdersGroupsBothWays) {
  auto g = runtime::make<flixel::group::FlxGroup>();
  // add is given a raw pointer, so these references hold the objects for the whole test.
  std::vector<runtime::Ref<flixel::FlxObject>> keep;
  for (double y : {50.0, -10.0, 20.0}) {
    keep.push_back(runtime::make<flixel::FlxObject>(0, y));
    g->add(keep.back().get());
  }
  g->sort(&FlxSort::byY, FlxSort::ASCENDING);
  EXPECT_EQ(ys(*g), (std::vector<double>{-10, 20, 50}));
  g->sort(&FlxSort::byY, FlxSort::DESCENDING);
  EXPECT_EQ(ys(*g), (std::vector<double>{50, 20, -10}));
  // Scripts pass the comparator by name: notes.sort(FlxSort.byY, FlxSort.ASCENDING).
  auto sort = runtime::ClassValue::find("flixel.util.FlxSort");
  // The group is in descending order at this point, so the ascending result has to come from the
  // script call.
  runtime::testing::callOn(Dynamic(g), "sort", {sort->getField("byY"), sort->getField("ASCENDING")});
  EXPECT_EQ(ys(*g), (std::vector<double>{-10, 20, 50}));
}

TEST(StringUtilTest, FormatTimeAsMinutesAndSeconds) {
  struct Case {
    double seconds;
    bool ms;
    const char* text;
  };
  // 65.9 drops its fraction, 3725 is 62 * 60 + 5 with no hours part, and 61.256 cuts 25.6
  // hundredths to 25.
  for (const Case& c : std::initializer_list<Case>{{0, false, "0:00"},
                                                   {5, false, "0:05"},
                                                   {65.9, false, "1:05"},
                                                   {600, false, "10:00"},
                                                   {3725, false, "62:05"},
                                                   {61.256, true, "1:01.25"},
                                                   {-3, false, "0:00"}})
    EXPECT_EQ(FlxStringUtil::formatTime(c.seconds, c.ms), c.text) << c.seconds;
  EXPECT_EQ(runtime::testing::callStatic("flixel.util.FlxStringUtil", "formatTime", {Dynamic(75)}), Dynamic("1:15"));
}

}  // namespace
