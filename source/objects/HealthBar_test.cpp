/*
 * Drives the bar through its setters and update, then reads the clip rectangles back as lists of
 * x, y, width and height. The expected numbers rest on the fixture's frame image, which leaves an
 * inner area of 594 by 14.
 */
#include "objects/HealthBar.h"

#include <gtest/gtest.h>

#include "flixel/math/FlxRect.h"
#include "tests/support/GameplayFixture.h"

namespace {

using objects::HealthBar;
using runtime::Dynamic;

class HealthBars : public objects::testing::GameplayFolder {
 protected:
  static std::vector<double> clip(flixel::FlxSprite& s) {
    auto* r = s.getClipRect();
    return r ? std::vector<double>{r->x, r->y, r->width, r->height} : std::vector<double>{};
  }
  // Keeps the pointer, not the number: the caller's variable must outlive the bar's updates, and a
  // change to it shows at the next one.
  static runtime::Ref<runtime::Function> returning(const double* value) {
    return runtime::makeFunction([value](runtime::Args) { return Dynamic(*value); }, 0);
  }
};

TEST_F(HealthBars, FillsSplitAtThePercent) {
  HealthBar bar(10, 20);
  EXPECT_EQ(bar.barWidth, 594);
  EXPECT_EQ(bar.barHeight, 14);
  bar.set_percent(50);
  // Half of 594 is 297, and the right clip starts where the left one ends, at 3 + 297 = 300.
  EXPECT_EQ(clip(*bar.leftBar), (std::vector<double>{3, 3, 297, 14}));
  EXPECT_EQ(clip(*bar.rightBar), (std::vector<double>{300, 3, 297, 14}));
  EXPECT_DOUBLE_EQ(bar.barCenter, bar.bg->x + 300);
  bar.set_leftToRight(false);
  bar.set_percent(25);
  // Reversed, the left fill holds what the percentage leaves over: 75 percent of the width.
  EXPECT_DOUBLE_EQ(clip(*bar.leftBar)[2], 594 * 0.75);
}

TEST_F(HealthBars, ValuesAreClampedToTheBounds) {
  double value = 2.5;
  HealthBar bar(0, 0, "healthBar", returning(&value), 0, 2);
  struct Case {
    double value, percent;
  };
  // With a span of 2 each unit is worth 50 percent; 2.5 and -1 lie outside the bounds and land on
  // the ends.
  for (const Case& c : {Case{2.5, 100}, Case{-1, 0}, Case{1, 50}, Case{0.5, 25}}) {
    value = c.value;
    bar.update(0.016);
    EXPECT_DOUBLE_EQ(bar.percent, c.percent) << c.value;
  }
  // A null result counts as 0; equal bounds leave the bar where it was.
  bar.valueFunction = runtime::makeFunction([](runtime::Args) { return Dynamic(); }, 0);
  bar.update(0.016);
  EXPECT_DOUBLE_EQ(bar.percent, 0);
  bar.setBounds(1, 1);
  bar.update(0.016);
  EXPECT_DOUBLE_EQ(bar.percent, 0);
}

TEST_F(HealthBars, DefaultBarShowsOnlyTheRightFillAndSamePercentKeepsTheClips) {
  HealthBar bar(0, 0);
  // The default function yields 0, which equals the starting percent, so these clips are still the
  // constructor's.
  bar.update(0.016);
  EXPECT_EQ(clip(*bar.leftBar)[2], 0);
  EXPECT_EQ(clip(*bar.rightBar)[2], 594);
  bar.set_percent(40);
  bar.leftBar->getClipRect()->x = 99;  // a stale mark
  bar.set_percent(40);
  // The mark survives because an equal percent returns before updateBar; the direction setter then
  // wipes it.
  EXPECT_EQ(bar.leftBar->getClipRect()->x, 99);
  bar.set_leftToRight(true);
  EXPECT_EQ(bar.leftBar->getClipRect()->x, 3);
  bar.setColors(int(0xFFFF0000), int(0xFF00FF00));
  EXPECT_EQ(bar.leftBar->getColor(), 0xFF0000);
  EXPECT_EQ(bar.rightBar->getColor(), 0x00FF00);
  EXPECT_EQ(bar.group->member(2), bar.bg.get());  // the frame is drawn over both fills
}

TEST_F(HealthBars, SplitFollowsAGroupMovedByAPlainWrite) {
  // The play state centres the bar and flips its direction before any frame runs; the
  // icons are placed from barCenter at once.
  HealthBar bar(0, 600);
  bar.screenCenter(0x01);
  bar.set_leftToRight(false);
  EXPECT_DOUBLE_EQ(bar.bg->x, bar.x);
  // At 0 percent and reversed, the left fill takes all 594, so the split lies at the right end of
  // the inner area.
  EXPECT_DOUBLE_EQ(bar.barCenter, bar.x + 3 + 594);
  double half = 1;
  HealthBar health(0, 600, "healthBar", returning(&half), 0, 2);
  health.screenCenter(0x01);
  health.update(0.016);
  EXPECT_DOUBLE_EQ(health.barCenter, health.x + 300);
}

}  // namespace
