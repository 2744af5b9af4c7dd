#pragma once
// Colours as 32-bit ARGB integers (what sprites, texts and scripts hold), with the
// component arithmetic, the constructors from RGB, floats and HSB, and text parsing.
#include <cstdint>
#include <optional>
#include <string_view>

namespace flixel::util {

class FlxColor {
 public:
  static constexpr int TRANSPARENT = 0x00000000;
  static constexpr int WHITE = static_cast<int>(0xFFFFFFFF);
  static constexpr int GRAY = static_cast<int>(0xFF808080);
  static constexpr int BLACK = static_cast<int>(0xFF000000);
  static constexpr int GREEN = static_cast<int>(0xFF008000);
  static constexpr int LIME = static_cast<int>(0xFF00FF00);
  static constexpr int YELLOW = static_cast<int>(0xFFFFFF00);
  static constexpr int ORANGE = static_cast<int>(0xFFFFA500);
  static constexpr int RED = static_cast<int>(0xFFFF0000);
  static constexpr int PURPLE = static_cast<int>(0xFF800080);
  static constexpr int BLUE = static_cast<int>(0xFF0000FF);
  static constexpr int BROWN = static_cast<int>(0xFF8B4513);
  static constexpr int PINK = static_cast<int>(0xFFFFC0CB);
  static constexpr int MAGENTA = static_cast<int>(0xFFFF00FF);
  static constexpr int CYAN = static_cast<int>(0xFF00FFFF);

  static int fromRGB(int red, int green, int blue, int alpha = 255);
  static int fromRGBFloat(double red, double green, double blue, double alpha = 1);
  // hue in degrees (wrapped into 0..360), saturation and brightness 0..1.
  static int fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  static int fromInt(int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); }
  // "#RRGGBB", "0xRRGGBB" (opaque), "#AARRGGBB", "0xAARRGGBB", or a colour name (any
  // case). Leading and trailing white space is ignored. Nothing for any other text.
  static std::optional<int> fromString(std::string_view text);
  // The colour between two colours, per component (alpha included); factor 0..1.
  static int interpolate(int color1, int color2, double factor = 0.5);

  static int red(int c) { return (static_cast<uint32_t>(c) >> 16) & 0xFF; }
  static int green(int c) { return (static_cast<uint32_t>(c) >> 8) & 0xFF; }
  static int blue(int c) { return static_cast<uint32_t>(c) & 0xFF; }
  static int alpha(int c) { return (static_cast<uint32_t>(c) >> 24) & 0xFF; }
  static double redFloat(int c) { return red(c) / 255.0; }
  static double greenFloat(int c) { return green(c) / 255.0; }
  static double blueFloat(int c) { return blue(c) / 255.0; }
  static double alphaFloat(int c) { return alpha(c) / 255.0; }
  static double hue(int c);
  static double saturation(int c);
  static double brightness(int c);
  static int withAlpha(int c, int a);
  static int withRed(int c, int r);
  static int withGreen(int c, int g);
  static int withBlue(int c, int b);
  // "0xAARRGGBB" with upper-case digits.
  static std::string toHexString(int c);
};

}  // namespace flixel::util
