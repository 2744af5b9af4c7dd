/*
 * Checks the board's pixels through direct calls and through the script binding, then the limits
 * on its size. Pixels are read from the middle of cells or from single pixel cells, so each
 * expectation follows from the parity of column plus row.
 */
#include <gtest/gtest.h>

#include "flixel/addons/display/FlxGridOverlay.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::addons::display::FlxGridOverlay;

TEST(GridOverlay, CheckedCellsInTwoColours) {
  auto g = FlxGridOverlay::createGrid(80, 80, 160, 160, true, 0x33FFFFFF, 0);
  EXPECT_EQ(g->getPixel32(10, 10), 0x33FFFFFFu);
  // x 90 lies in column 1 (90 / 80), so it takes the second colour, here fully clear.
  EXPECT_EQ(g->getPixel32(90, 10), 0u);
  EXPECT_EQ(g->getPixel32(10, 90), 0u);
  EXPECT_EQ(g->getPixel32(90, 90), 0x33FFFFFFu);
}

TEST(GridOverlay, WithoutAlternatingEveryRowStartsTheSame) {
  auto g = FlxGridOverlay::createGrid(1, 1, 4, 3, false);
  // Alternation is off, so column 0 has the first colour in all three rows and the board shows
  // vertical stripes.
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(g->getPixel32(0, y), uint32_t(FlxGridOverlay::kColor1)) << y;
    EXPECT_EQ(g->getPixel32(1, y), uint32_t(FlxGridOverlay::kColor2)) << y;
  }
}

TEST(GridOverlay, OnePixelCellsMakeASpriteToScaleUp) {
  // The chart editor's board: columns x rows of 1 pixel cells in the default greys.
  runtime::Dynamic s = runtime::testing::callStatic(
      "flixel.addons.display.FlxGridOverlay", "create",
      {runtime::Dynamic(1), runtime::Dynamic(1), runtime::Dynamic(9), runtime::Dynamic(16)});
  auto* sprite = s.as<flixel::FlxSprite>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->frameWidth, 9);
  EXPECT_EQ(sprite->frameHeight, 16);
  auto* px = sprite->getPixels();
  EXPECT_EQ(px->getPixel32(0, 0), 0xFFE7E6E6u);
  EXPECT_EQ(px->getPixel32(1, 0), 0xFFD9D5D5u);
  EXPECT_EQ(px->getPixel32(0, 1), 0xFFD9D5D5u);
  // Column 8 plus row 15 is 23, an odd sum, hence the second colour.
  EXPECT_EQ(px->getPixel32(8, 15), 0xFFD9D5D5u);
}

TEST(GridOverlay, OversizedRequestsAreRefusedQuickly) {
  // The bitmap reports width 0 for a size it refuses, so the paint loops do not run at all.
  EXPECT_EQ(FlxGridOverlay::createGrid(1, 1, 100000, 100000)->width(), 0);
}

TEST(GridOverlay, DefaultSizeIsTheGameArea) {
  auto g = FlxGridOverlay::createGrid(64, 64);
  EXPECT_EQ(g->width(), 1280);
  EXPECT_EQ(g->height(), 720);
}

}  // namespace
