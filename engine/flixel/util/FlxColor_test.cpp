/*
 * Checks colour parsing from a table of accepted and rejected texts, both directly and through the
 * script binding, then spot-checks packing, clamping, hue wrapping and blending. Colours are
 * compared as unsigned words so that the expected values read as plain ARGB hex.
 */
#include "flixel/util/FlxColor.h"

#include <gtest/gtest.h>

#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::util::FlxColor;
using runtime::Dynamic;

TEST(ColorTest, FromStringReadsHexAndNamesAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<uint32_t> color;
  };
  // The rejected entries cover three and seven digits, a non-hex digit, an upper-case prefix,
  // prefixes without digits, empty text and an unknown name.
  const Case cases[] = {
      {"#FF8000", 0xFFFF8000u},     {"0xff8000", 0xFFFF8000u},    {"0x80FF8000", 0x80FF8000u},
      {"#00000000", 0x00000000u},   {"  #31B0D1\t", 0xFF31B0D1u}, {"red", 0xFFFF0000u},
      {"Transparent", 0x00000000u}, {"CYAN", 0xFF00FFFFu},        {"#FFF", std::nullopt},
      {"#FF80001", std::nullopt},   {"0xGG0000", std::nullopt},   {"0XFF0000", std::nullopt},
      {"", std::nullopt},           {"#", std::nullopt},          {"rouge", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = FlxColor::fromString(c.text);
    // A mismatch ends the test here, so the expected value is never dereferenced while empty.
    ASSERT_EQ(got.has_value(), c.color.has_value());
    if (got) {
      EXPECT_EQ(static_cast<uint32_t>(*got), *c.color);
    }
    // Scripts get the colour, or null when the text names none.
    Dynamic viaScript = runtime::testing::callStatic("flixel.util.FlxColor", "fromString", {Dynamic(c.text)});
    EXPECT_EQ(viaScript.isNull(), !c.color.has_value());
  }
  // A number is not read as a colour, even though colours are integers.
  EXPECT_TRUE(runtime::testing::callStatic("flixel.util.FlxColor", "fromString", {Dynamic(5)}).isNull());
}

TEST(ColorTest, ComponentsConstructorsAndInterpolation) {
  const int c = FlxColor::fromRGB(255, 128, 0, 64);
  EXPECT_EQ(static_cast<uint32_t>(c), 0x40FF8000u);
  EXPECT_EQ(FlxColor::red(c), 255);
  EXPECT_EQ(FlxColor::green(c), 128);
  EXPECT_EQ(FlxColor::alpha(c), 64);
  EXPECT_EQ(static_cast<uint32_t>(FlxColor::fromRGB(300, -5, 0)), 0xFFFF0000u);  // components clamp
  // 0.5 * 255 is 127.5, which rounds up to 0x80.
  EXPECT_EQ(static_cast<uint32_t>(FlxColor::fromRGBFloat(1, 0.5, 0)), 0xFFFF8000u);
  EXPECT_EQ(static_cast<uint32_t>(FlxColor::fromHSB(120, 1, 1)), 0xFF00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(FlxColor::fromHSB(480, 1, 1)), 0xFF00FF00u);  // hue wraps
  EXPECT_EQ(static_cast<uint32_t>(FlxColor::interpolate(FlxColor::BLACK, FlxColor::WHITE, 0)), 0xFF000000u);
  EXPECT_EQ(static_cast<uint32_t>(FlxColor::interpolate(FlxColor::BLACK, FlxColor::WHITE, 1)), 0xFFFFFFFFu);
  EXPECT_EQ(FlxColor::toHexString(FlxColor::RED), "0xFFFF0000");
  // The hue is computed in floating point, hence the tolerance.
  EXPECT_NEAR(FlxColor::hue(FlxColor::BLUE), 240, 1e-9);
}

}  // namespace
