/*
 * Samples pixels of generated gradients to check direction, stop positions, banding and the
 * fallbacks for short colour lists and oversized bitmaps. The last test goes through the script
 * binding and reads the sprite's pixels. Tolerances are needed because ratios are taken at pixel
 * centres, so the end pixels fall just short of the end colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "flixel/util/FlxGradient.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::util::FlxGradient;

int alphaOf(uint32_t argb) { return int(argb >> 24); }

TEST(Gradient, VerticalFromTransparentToOpaqueBlack) {
  // The screen wipe's strip: 1 wide, first colour at the top.
  auto g = FlxGradient::createGradientBitmapData(1, 100, {0x00000000, int(0xFF000000)});
  ASSERT_EQ(g->width(), 1);
  ASSERT_EQ(g->height(), 100);
  // The first row's centre is at 0.5 of 100, a ratio of 1.275, so alpha is 1 rather than 0.
  EXPECT_LE(alphaOf(g->getPixel32(0, 0)), 3);
  EXPECT_GE(alphaOf(g->getPixel32(0, 99)), 252);
  EXPECT_NEAR(alphaOf(g->getPixel32(0, 50)), 128, 3);
  for (int y = 1; y < 100; ++y) EXPECT_GE(alphaOf(g->getPixel32(0, y)), alphaOf(g->getPixel32(0, y - 1)));
}

TEST(Gradient, ThreeStopsAndHorizontalRotation) {
  // At 255 pixels wide, column x has the ratio x + 0.5. Column 127 is therefore just past the
  // middle stop at 127, and column 63 is halfway between red and green.
  auto g = FlxGradient::createGradientBitmapData(255, 2, {int(0xFFFF0000), int(0xFF00FF00), int(0xFF0000FF)}, 1, 0);
  auto near = [](uint32_t argb, int r, int g, int b) {
    return std::abs(int(argb >> 16 & 0xFF) - r) <= 2 && std::abs(int(argb >> 8 & 0xFF) - g) <= 2 &&
           std::abs(int(argb & 0xFF) - b) <= 2;
  };
  EXPECT_TRUE(near(g->getPixel32(0, 0), 255, 0, 0)) << std::hex << g->getPixel32(0, 0);
  EXPECT_TRUE(near(g->getPixel32(127, 1), 0, 255, 0)) << std::hex << g->getPixel32(127, 1);
  EXPECT_TRUE(near(g->getPixel32(254, 0), 0, 0, 255)) << std::hex << g->getPixel32(254, 0);
  EXPECT_TRUE(near(g->getPixel32(63, 0), 128, 127, 0)) << std::hex << g->getPixel32(63, 0);
}

TEST(Gradient, ChunksMakeBandsOfEqualColour) {
  auto g = FlxGradient::createGradientBitmapData(1, 40, {int(0xFFFFFFFF), int(0xFF000000)}, 10);
  for (int band = 0; band < 4; ++band)
    for (int y = band * 10; y < band * 10 + 10; ++y) EXPECT_EQ(g->getPixel32(0, y), g->getPixel32(0, band * 10)) << y;
  // The first two bands have ratios 31.875 and 95.625, giving grey levels 223 and 159.
  EXPECT_NE(g->getPixel32(0, 0), g->getPixel32(0, 10));
}

TEST(Gradient, TooFewColoursFillOrClear) {
  EXPECT_EQ(FlxGradient::createGradientBitmapData(3, 3, {int(0xFF123456)})->getPixel32(1, 1), 0xFF123456u);
  EXPECT_EQ(FlxGradient::createGradientBitmapData(3, 3, {})->getPixel32(1, 1), 0u);
}

TEST(Gradient, OversizedRequestsAreRefusedQuickly) {
  auto g = FlxGradient::createGradientBitmapData(100000, 100000, {0, int(0xFFFFFFFF)});
  // The bitmap reports no width after the refusal, so the paint loops have nothing to visit.
  EXPECT_EQ(g->width(), 0);
}

TEST(Gradient, ScriptsMakeAGradientSprite) {
  using runtime::Dynamic;
  // The colours are passed as doubles because these values exceed a signed 32-bit integer. Chunk
  // size, rotation and blending are left to the registered defaults.
  Dynamic s = runtime::testing::callStatic(
      "flixel.util.FlxGradient", "createGradientFlxSprite",
      {Dynamic(60), Dynamic(360),
       runtime::testing::array({Dynamic(double(0xFFFFFFFFu)), Dynamic(double(0xFF000000u))})});
  auto* sprite = s.as<flixel::FlxSprite>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->frameWidth, 60);
  EXPECT_EQ(sprite->frameHeight, 360);
  // White to black keeps the channels equal, so checking the blue byte is enough.
  EXPECT_GT(sprite->getPixels()->getPixel32(30, 0) & 0xFF, 250u);
  EXPECT_LT(sprite->getPixels()->getPixel32(30, 359) & 0xFF, 5u);
}

}  // namespace
