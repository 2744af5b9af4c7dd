/*
 * Checks size, coverage and repainting of the circle by reading single pixels, and then its
 * construction from a script. Expected sizes come from twice the radius plus the line thickness.
 */
#include <gtest/gtest.h>

#include "flixel/addons/display/shapes/FlxShapeCircle.h"
#include "runtime/Anon.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::addons::display::shapes::FlxShapeCircle;

TEST(ShapeCircle, FilledCircleInASquareOfItsDiameter) {
  auto c = runtime::make<FlxShapeCircle>(0, 0, 8, 0, 0, int(0xFFFFFFFF));
  auto* px = c->getPixels();
  ASSERT_TRUE(px);
  EXPECT_EQ(px->width(), 16);
  EXPECT_EQ(px->height(), 16);
  EXPECT_EQ(px->getPixel32(8, 8), 0xFFFFFFFFu);
  EXPECT_EQ(px->getPixel32(0, 0), 0u);  // corners stay clear
  EXPECT_EQ(px->getPixel32(15, 15), 0u);
  // The samples of pixel (2, 2) lie between about 7.2 and 8.3 from the centre at (8, 8), so radius
  // 8 covers only some of them.
  uint32_t edge = px->getPixel32(2, 2) >> 24;  // the rim is smoothed
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
}

TEST(ShapeCircle, OutlineAndRedrawOnChange) {
  auto c = runtime::make<FlxShapeCircle>(0, 0, 10, 2, int(0xFFFF0000), int(0xFF0000FF));
  auto* px = c->getPixels();
  EXPECT_EQ(px->width(), 22);
  EXPECT_EQ(px->getPixel32(11, 11), 0xFF0000FFu);
  // Samples here are about 9.1 to 9.9 from the centre, inside the ring from 9 to 11.
  EXPECT_EQ(px->getPixel32(11, 1) & 0xFFFFFF, 0xFF0000u);  // on the ring (radius 10 from centre 11)
  c->setRadius(20);
  // The setter alone leaves the picture at 22 pixels; drawing repaints it at 2 * 20 + 2.
  c->draw();
  EXPECT_EQ(c->getPixels()->width(), 42);
}

TEST(ShapeCircle, ScriptsPassTheLineStyleAsAnObject) {
  using runtime::Dynamic;
  auto style = runtime::make<runtime::Anon>();
  style->setField("thickness", Dynamic(0));
  style->setField("color", Dynamic(0));
  Dynamic c =
      runtime::testing::construct("flixel.addons.display.shapes.FlxShapeCircle",
                                  {Dynamic(5), Dynamic(6), Dynamic(20), Dynamic(style), Dynamic(double(0xFFFFFFFFu))});
  auto* circle = c.as<FlxShapeCircle>();
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->frameWidth, 40);
  EXPECT_DOUBLE_EQ(circle->x, 5);
  EXPECT_DOUBLE_EQ(c.get("radius").toFloat(), 20);
}

}  // namespace
