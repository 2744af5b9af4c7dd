/*
 * Checks that the colour constructors return packed 0xAARRGGBB integers, and that a constant
 * changed through the runtime's class lookup is the same storage C++ reads. The first test runs a
 * table of calls against expected values; the second finds the class by name, as a script would,
 * and changes a field.
 */
#include "vortalua/CustomFlxColor.h"

#include <gtest/gtest.h>

#include "runtime/ClassValue.h"

namespace vortalua {
namespace {

TEST(CustomFlxColor, ConstructorsGiveARGBIntegers) {
  struct Case {
    const char* what;
    int got;
    uint32_t want;
  };
  // In the clamped case 300 becomes FF, -5 becomes 00, 128 is 80 and the explicit alpha 0 leads,
  // giving 0x00FF0080. Half of 255 is 127.5, which the float case expects rounded up to 0x80.
  const Case cases[] = {
      {"rgb red", CustomFlxColor::fromRGB(255, 0, 0), 0xFFFF0000},
      {"rgb clamped", CustomFlxColor::fromRGB(300, -5, 128, 0), 0x00FF0080},
      {"rgb float half", CustomFlxColor::fromRGBFloat(0.5, 0.5, 0.5), 0xFF808080},
      {"hsb 0", CustomFlxColor::fromHSB(0, 1, 1), 0xFFFF0000},
      {"hsb 120", CustomFlxColor::fromHSB(120, 1, 1), 0xFF00FF00},
      {"hsb 360 is 0", CustomFlxColor::fromHSB(360, 1, 1), 0xFFFF0000},
      {"hsl 240", CustomFlxColor::fromHSL(240, 1, 0.5), 0xFF0000FF},
      {"hsl white", CustomFlxColor::fromHSL(0, 0, 1), 0xFFFFFFFF},
      // Negative hues turn backwards round the circle instead of going transparent.
      {"hsb -90 is 270", CustomFlxColor::fromHSB(-90, 1, 1), 0xFF8000FF},
      {"hsb -30 is 330", CustomFlxColor::fromHSB(-30, 1, 1), 0xFFFF0080},
      {"hsb -400 is 320", CustomFlxColor::fromHSB(-400, 1, 1), uint32_t(CustomFlxColor::fromHSB(320, 1, 1))},
      {"hsl -120 is 240", CustomFlxColor::fromHSL(-120, 1, 0.5), 0xFF0000FF},
      {"string hex", CustomFlxColor::fromString("#80FF0000"), 0x80FF0000},
      {"string name", CustomFlxColor::fromString("cyan"), 0xFF00FFFF},
      {"string unknown", CustomFlxColor::fromString("not a colour"), 0},
  };
  // The constructors return a signed int, so an opaque colour is negative; the cast compares bit
  // patterns.
  for (const Case& c : cases) EXPECT_EQ(uint32_t(c.got), c.want) << c.what;
}

TEST(CustomFlxColor, ScriptsReachTheConstantsAndAChangeIsShared) {
  auto cls = runtime::ClassValue::find("vortalua.CustomFlxColor");
  ASSERT_TRUE(cls);
  EXPECT_EQ(uint32_t(cls->getField("RED").toInt()), 0xFFFF0000);
  runtime::Dynamic args[] = {runtime::Dynamic(0), runtime::Dynamic(0), runtime::Dynamic(255)};
  EXPECT_EQ(uint32_t(cls->callMethod("fromRGB", runtime::Args(args, 3)).toInt()), 0xFF0000FF);
  cls->setField("RED", runtime::Dynamic(5));
  EXPECT_EQ(CustomFlxColor::RED, 5);
  // RED is static and outlives the test, so the 5 must be undone for later tests.
  CustomFlxColor::RED = int(0xFFFF0000);
}

}  // namespace
}  // namespace vortalua
