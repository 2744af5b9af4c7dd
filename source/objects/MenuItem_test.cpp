/*
 * Checks how a story menu title moves, flashes and loads. The flash cycle is fixed while an item
 * is constructed, from the global frame time, so madeAt sets that time just before making each
 * item and the fixture puts the old value back afterwards. Later update calls pass their own
 * elapsed time, which drives only the glide.
 */
#include "objects/MenuItem.h"

#include <gtest/gtest.h>

#include "flixel/FlxG.h"
#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::MenuItem;

class MenuItems : public states::testing::MenuGame {
 protected:
  void TearDown() override {
    flixel::FlxG::elapsed = previousElapsed_;
    MenuGame::TearDown();
  }
  // An item made during a frame of the given length.
  static runtime::Ref<MenuItem> madeAt(double elapsed, const std::string& week = "revel") {
    flixel::FlxG::elapsed = elapsed;
    return runtime::make<MenuItem>(0, 0, week);
  }
  // Drops the top byte, so colours compare equal whatever their alpha bits are.
  static int rgb(const MenuItem& item) { return item.getColor() & 0xFFFFFF; }
  static constexpr int white = 0xFFFFFF, cyan = 0x33FFFF;

 private:
  // Read while the fixture is constructed, before a test body can call madeAt and change the
  // global.
  double previousElapsed_ = flixel::FlxG::elapsed;
};

TEST_F(MenuItems, PlacesSettleAroundFourEighty) {
  for (auto [target, settled] : {std::pair{0.0, 480.0}, {1.0, 600.0}, {-1.0, 360.0}, {2.5, 780.0}}) {
    auto item = madeAt(1.0 / 60);
    item->targetY = target;
    // 1 / 10.2 seconds times the rate of 10.2 gives a glide factor of 1, so one update lands on
    // the target.
    item->update(1 / 10.2);
    EXPECT_DOUBLE_EQ(item->y, settled) << target;
    item->update(1);  // longer frames never overshoot
    EXPECT_DOUBLE_EQ(item->y, settled) << target;
  }
  auto item = madeAt(1.0 / 60);
  item->y = 100;
  item->update(0);
  EXPECT_EQ(item->y, 100);
  item->update(1.0 / 60);
  // 380 is the way left from 100 to 480; one frame covers 17 percent of it, ending at 164.6.
  EXPECT_DOUBLE_EQ(item->y, 100 + 380 * (10.2 / 60));
}

TEST_F(MenuItems, FlashCycleFollowsTheFrameRateOfCreation) {
  struct Case {
    double elapsed;
    int fakeFramerate;
    int steadyColor;
  };
  // 1/144 gives 14.4, rounded to 14. A cycle of 1 has a half of 0, so even a counter at 0 falls in
  // the cyan part.
  const Case cases[] = {
      {1.0 / 60, 6, white},
      {1.0 / 144, 14, white},
      {0.1, 1, cyan},
      // A frame longer than a fifth of a second gives no cycle at all; the item stays white.
      {0.25, 0, white},
      // No frame time at all counts as sixty frames a second.
      {0, 6, white},
  };
  for (const Case& c : cases) {
    auto item = madeAt(c.elapsed);
    EXPECT_EQ(item->fakeFramerate, c.fakeFramerate) << c.elapsed;
    for (int i = 0; i < 3; ++i) {
      item->update(1.0 / 60);
      EXPECT_EQ(item->flashingInt, 0);
      EXPECT_EQ(rgb(*item), c.steadyColor) << c.elapsed;
    }
  }
}

TEST_F(MenuItems, ChosenItemFlashesThreeWhiteThreeCyan) {
  auto item = madeAt(1.0 / 60);
  item->startFlashing();
  std::string pattern;
  for (int i = 0; i < 12; ++i) {
    item->update(1.0 / 60);
    pattern += rgb(*item) == cyan ? 'c' : (rgb(*item) == white ? 'w' : '?');
  }
  // The counter grows before the colour is chosen: counts 1 to 12.
  EXPECT_EQ(pattern, "wwcccwwwcccw");
  EXPECT_EQ(item->flashingInt, 12);
  // A cycle of zero or less returns white before the remainder is taken.
  item->fakeFramerate = -3;  // written by a script
  item->update(1.0 / 60);
  EXPECT_EQ(rgb(*item), white);
}

TEST_F(MenuItems, WeekWithoutTitlePictureShowsNothing) {
  auto real = madeAt(1.0 / 60, "revel");
  EXPECT_GT(real->getWidth(), 1);
  auto missing = madeAt(1.0 / 60, "no-such-week");
  EXPECT_EQ(missing->getWidth(), 1);
  EXPECT_TRUE(traced("no-such-week"));
}

TEST_F(MenuItems, ScriptsMakeThemByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.MenuItem");
  ASSERT_TRUE(cls);
  const runtime::Dynamic args[] = {runtime::Dynamic(5), runtime::Dynamic(6), runtime::Dynamic("revel")};
  runtime::Dynamic made = cls->create(args);
  ASSERT_TRUE(made.as<MenuItem>());
  EXPECT_EQ(made.as<MenuItem>()->x, 5);
  made.call("startFlashing", {});
  EXPECT_TRUE(made.get("isFlashing").truthy());
  made.set("targetY", runtime::Dynamic(1));
  EXPECT_EQ(made.as<MenuItem>()->targetY, 1);
  EXPECT_TRUE(cls->create({}).as<MenuItem>());
}

}  // namespace
