/*
 * Builds colours as 32-bit integers with alpha in the top byte, then red, green and blue. The
 * number-based constructors bring each channel into 0..255 and then pack the four with assemble.
 * The HSB and HSL forms first reduce their input to a chroma and a base level, and share fromHue
 * for the rest. The registration at the end exposes the named colours and the constructors to
 * scripts.
 */
#include "vortalua/CustomFlxColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flixel/util/FlxColor.h"
#include "runtime/ClassBuilder.h"

namespace vortalua {

int CustomFlxColor::TRANSPARENT = 0x00000000;
// Opaque colours exceed the largest positive int, hence the cast: 0xFF000000 is stored as
// -16777216. Compare these values for equality, not by size.
int CustomFlxColor::BLACK = int(0xFF000000);
int CustomFlxColor::WHITE = int(0xFFFFFFFF);
int CustomFlxColor::GRAY = int(0xFF808080);
// Half-strength green, as in the web colour names; the full-strength one is LIME.
int CustomFlxColor::GREEN = int(0xFF008000);
int CustomFlxColor::LIME = int(0xFF00FF00);
int CustomFlxColor::YELLOW = int(0xFFFFFF00);
int CustomFlxColor::ORANGE = int(0xFFFFA500);
int CustomFlxColor::RED = int(0xFFFF0000);
int CustomFlxColor::PURPLE = int(0xFF800080);
int CustomFlxColor::BLUE = int(0xFF0000FF);
int CustomFlxColor::BROWN = int(0xFF8B4513);
int CustomFlxColor::PINK = int(0xFFFFC0CB);
int CustomFlxColor::MAGENTA = int(0xFFFF00FF);
int CustomFlxColor::CYAN = int(0xFF00FFFF);

namespace {

// Out-of-range input is clamped and does not wrap: 300 gives 255 and -5 gives 0. Otherwise its
// extra bits would spill into the neighbouring channels in assemble.
int channel(int value) { return std::clamp(value, 0, 255); }

// floor(value * 255 + 0.5) into 0..255; not-a-number counts as 0.
int floatChannel(double value) {
  double scaled = std::floor(value * 255 + 0.5);
  // Must come before the clamp, which lets not-a-number through, and converting that to int is
  // undefined. Infinities need no such care, as the clamp brings them to 0 or 255.
  if (std::isnan(scaled)) return 0;
  return int(std::clamp(scaled, 0.0, 255.0));
}

// Expects channels already in 0..255. The shifts are done unsigned because 255 << 24 does not fit
// a signed int.
int assemble(int alpha, int red, int green, int blue) {
  return int(uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue));
}

}  // namespace

int CustomFlxColor::fromRGB(int red, int green, int blue, int alpha) {
  return assemble(channel(alpha), channel(red), channel(green), channel(blue));
}

int CustomFlxColor::fromRGBFloat(double red, double green, double blue, double alpha) {
  return assemble(floatChannel(alpha), floatChannel(red), floatChannel(green), floatChannel(blue));
}

// Chroma is the gap between the strongest and weakest channel, and the weakest is brightness -
// chroma. Hue 120, saturation 1, brightness 0.5 gives chroma 0.5 and base 0, so the result is
// 0xFF008000, the same as GREEN.
int CustomFlxColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
  const double chroma = brightness * saturation;
  return fromHue(hue, chroma, brightness - chroma, alpha);
}

// Chroma peaks at lightness 0.5 and falls to 0 at black and white. Hue 0, saturation 1, lightness
// 0.75 gives chroma 0.5 and base 0.5, so the result is 0xFFFF8080.
int CustomFlxColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
  const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  return fromHue(hue, chroma, lightness - chroma / 2, alpha);
}

int CustomFlxColor::fromHue(double hue, double chroma, double match, double alpha) {
  // A negative hue turns the other way round the circle (-90 is 270), rather than
  // falling outside every sector and giving a transparent black.
  double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
  if (h < 0) h += 360;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which is the same hue as 0.
  if (h >= 360) h = 0;
  const double d = h / 60;
  // The middle channel rises and falls across neighbouring sectors. At hue 30, d is 0.5, so mid is
  // half the chroma plus match; with chroma 1 and match 0 the colour is 255, 128, 0.
  const double mid = chroma * (1 - std::fabs(std::fmod(d, 2.0) - 1)) + match;
  const double top = chroma + match;
  // One row for each 60-degree sector, with its columns in red, green, blue order.
  const double rgb[6][3] = {{top, mid, match}, {mid, top, match}, {match, top, mid},
                            {match, mid, top}, {mid, match, top}, {top, match, mid}};
  // The min keeps the index inside the table should the division round d up to 6.
  const auto& c = rgb[std::min(int(d), 5)];
  return assemble(floatChannel(alpha), floatChannel(c[0]), floatChannel(c[1]), floatChannel(c[2]));
}

// The fallback equals TRANSPARENT, so a caller cannot tell unknown text from a transparent colour.
int CustomFlxColor::fromString(const std::string& text) { return flixel::util::FlxColor::fromString(text).value_or(0); }

}  // namespace vortalua

VORTA_REGISTER(vortalua::CustomFlxColor, "vortalua.CustomFlxColor", runtime::Object) {
  using runtime::arg;
  using vortalua::CustomFlxColor;
  // Fields are bound by address, so a script's write changes the C++ variable itself. Defaults are
  // repeated here because a function pointer does not carry them; keep them in step with the
  // header, where alpha is 255 for fromRGB but 1 for the others.
  b.ctor<>()
      .staticField("TRANSPARENT", &CustomFlxColor::TRANSPARENT)
      .staticField("BLACK", &CustomFlxColor::BLACK)
      .staticField("WHITE", &CustomFlxColor::WHITE)
      .staticField("GRAY", &CustomFlxColor::GRAY)
      .staticField("GREEN", &CustomFlxColor::GREEN)
      .staticField("LIME", &CustomFlxColor::LIME)
      .staticField("YELLOW", &CustomFlxColor::YELLOW)
      .staticField("ORANGE", &CustomFlxColor::ORANGE)
      .staticField("RED", &CustomFlxColor::RED)
      .staticField("PURPLE", &CustomFlxColor::PURPLE)
      .staticField("BLUE", &CustomFlxColor::BLUE)
      .staticField("BROWN", &CustomFlxColor::BROWN)
      .staticField("PINK", &CustomFlxColor::PINK)
      .staticField("MAGENTA", &CustomFlxColor::MAGENTA)
      .staticField("CYAN", &CustomFlxColor::CYAN)
      .staticMethod("fromRGB", &CustomFlxColor::fromRGB, arg("red"), arg("green"), arg("blue"), arg("alpha") = 255)
      .staticMethod("fromRGBFloat", &CustomFlxColor::fromRGBFloat, arg("red"), arg("green"), arg("blue"),
                    arg("alpha") = 1.0)
      .staticMethod("fromHSB", &CustomFlxColor::fromHSB, arg("hue"), arg("saturation"), arg("brightness"),
                    arg("alpha") = 1.0)
      .staticMethod("fromHSL", &CustomFlxColor::fromHSL, arg("hue"), arg("saturation"), arg("lightness"),
                    arg("alpha") = 1.0)
      .staticMethod("fromString", &CustomFlxColor::fromString, arg("text"));
}
