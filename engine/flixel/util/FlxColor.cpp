/*
 * Packs, splits, blends and parses ARGB colours, then registers the same operations for scripts.
 * The constructors funnel into fromRGB, which clamps each component: fromHSB goes through
 * fromRGBFloat, and interpolate calls fromRGB directly. The with-functions share replace instead,
 * which clamps the one byte it changes. A single name table feeds both text parsing and the script
 * constants.
 */
#include "flixel/util/FlxColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/ClassBuilder.h"

namespace flixel::util {

namespace {

int clampByte(int v) { return std::clamp(v, 0, 255); }
int floatByte(double v) { return clampByte(static_cast<int>(std::round(v * 255.0))); }
// The shift is the bit position of the byte: 24 alpha, 16 red, 8 green, 0 blue. That byte is
// cleared before the new one is merged in, otherwise old bits would show through.
int replace(int c, int shift, int value) {
  uint32_t u = static_cast<uint32_t>(c) & ~(0xFFu << shift);
  return static_cast<int>(u | (static_cast<uint32_t>(clampByte(value)) << shift));
}

struct NamedColor {
  const char* name;
  int value;
};
// The colour names text parsing knows (compared without regard to case).
constexpr NamedColor kNames[] = {
    {"TRANSPARENT", FlxColor::TRANSPARENT},
    {"WHITE", FlxColor::WHITE},
    {"GRAY", FlxColor::GRAY},
    {"GREY", FlxColor::GRAY},
    {"BLACK", FlxColor::BLACK},
    {"GREEN", FlxColor::GREEN},
    {"LIME", FlxColor::LIME},
    {"YELLOW", FlxColor::YELLOW},
    {"ORANGE", FlxColor::ORANGE},
    {"RED", FlxColor::RED},
    {"PURPLE", FlxColor::PURPLE},
    {"BLUE", FlxColor::BLUE},
    {"BROWN", FlxColor::BROWN},
    {"PINK", FlxColor::PINK},
    {"MAGENTA", FlxColor::MAGENTA},
    {"CYAN", FlxColor::CYAN},
};

// The length test comes first so that b[i] stays in range. The casts matter because toupper is
// undefined for negative char values.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Does not limit the length: empty input gives 0, and beyond eight digits the leading ones are
// shifted out. The caller therefore checks the digit count first.
std::optional<uint32_t> parseHex(std::string_view digits) {
  uint32_t v = 0;
  for (char ch : digits) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return std::nullopt;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  return v;
}

}  // namespace

// The shifts are done unsigned because an alpha of 128 or more reaches the sign bit of an int. For
// example, (255, 128, 0, 64) packs to 0x40FF8000.
int FlxColor::fromRGB(int r, int g, int b, int a) {
  return static_cast<int>((static_cast<uint32_t>(clampByte(a)) << 24) | (static_cast<uint32_t>(clampByte(r)) << 16) |
                          (static_cast<uint32_t>(clampByte(g)) << 8) | static_cast<uint32_t>(clampByte(b)));
}

int FlxColor::fromRGBFloat(double r, double g, double b, double a) {
  return fromRGB(floatByte(r), floatByte(g), floatByte(b), floatByte(a));
}

// Splits the hue circle into six sectors of 60 degrees. Hue 480 with full saturation and
// brightness wraps to 120, so hp is 2, chroma 1 and x 0; the third branch sets g to 1, which is
// pure green.
int FlxColor::fromHSB(double h, double s, double v, double a) {
  h = std::fmod(h, 360.0);
  // fmod keeps the sign of its first operand, so -90 stays -90 and needs one more turn to become
  // 270.
  if (h < 0) h += 360.0;
  double chroma = v * s;
  double hp = h / 60.0;
  double x = chroma * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1)
    r = chroma, g = x;
  else if (hp < 2)
    r = x, g = chroma;
  else if (hp < 3)
    g = chroma, b = x;
  else if (hp < 4)
    g = x, b = chroma;
  else if (hp < 5)
    r = x, b = chroma;
  else
    r = chroma, b = x;
  // Lifts all three channels equally so the largest equals v. With zero saturation chroma is 0 and
  // the result is a grey of brightness v.
  double m = v - chroma;
  return fromRGBFloat(r + m, g + m, b + m, a);
}

std::optional<int> FlxColor::fromString(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string_view digits;
  // The size tests keep a bare "#" or "0x" out of the hex branch; they fall through to the names
  // and match none. An upper-case "0X" prefix goes the same way.
  if (text.size() > 1 && text[0] == '#')
    digits = text.substr(1);
  else if (text.size() > 2 && text[0] == '0' && text[1] == 'x')
    digits = text.substr(2);
  if (!digits.empty()) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    auto v = parseHex(digits);
    if (!v) return std::nullopt;
    // Six digits carry no alpha, so it is filled in as opaque; eight digits are taken as they
    // stand, even with alpha 0.
    return static_cast<int>(digits.size() == 6 ? (*v | 0xFF000000u) : *v);
  }
  for (const auto& n : kNames)
    if (equalsNoCase(text, n.name)) return n.value;
  return std::nullopt;
}

// The factor itself is not clamped, only the resulting components: going from 100 to 200 at factor
// 2 gives 300, stored as 255.
int FlxColor::interpolate(int c1, int c2, double f) {
  auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return fromRGB(mix(red(c1), red(c2)), mix(green(c1), green(c2)), mix(blue(c1), blue(c2)), mix(alpha(c1), alpha(c2)));
}

double FlxColor::hue(int c) {
  double r = redFloat(c), g = greenFloat(c), b = blueFloat(c);
  double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  // Greys have no hue, and dividing by d below would be a division by zero.
  if (d == 0) return 0;
  double h;
  if (mx == r)
    h = std::fmod((g - b) / d, 6.0);
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  h *= 60;
  // Colours between magenta and red come out negative: magenta gives -1 * 60 = -60, reported as
  // 300.
  return h < 0 ? h + 360 : h;
}

double FlxColor::saturation(int c) {
  double mx = std::max({redFloat(c), greenFloat(c), blueFloat(c)});
  double mn = std::min({redFloat(c), greenFloat(c), blueFloat(c)});
  // Black would otherwise divide zero by zero.
  return mx == 0 ? 0 : (mx - mn) / mx;
}

double FlxColor::brightness(int c) { return std::max({redFloat(c), greenFloat(c), blueFloat(c)}); }

int FlxColor::withAlpha(int c, int a) { return replace(c, 24, a); }
int FlxColor::withRed(int c, int r) { return replace(c, 16, r); }
int FlxColor::withGreen(int c, int g) { return replace(c, 8, g); }
int FlxColor::withBlue(int c, int b) { return replace(c, 0, b); }

std::string FlxColor::toHexString(int c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(c));
  return buf;
}

}  // namespace flixel::util

VORTA_REGISTER_STATIC(flixel::util::FlxColor, "flixel.util.FlxColor") {
  using flixel::util::FlxColor;
  using runtime::arg;
  using runtime::Dynamic;
  for (const auto& n : flixel::util::kNames) b.constant(n.name, Dynamic(n.value));
  // A function pointer carries no default arguments, so the defaults are stated again here and
  // must be kept in step with the header.
  b.staticMethod("fromRGB", &FlxColor::fromRGB, arg("red"), arg("green"), arg("blue"), arg("alpha") = 255)
      .staticMethod("fromRGBFloat", &FlxColor::fromRGBFloat, arg("red"), arg("green"), arg("blue"), arg("alpha") = 1)
      .staticMethod("fromHSB", &FlxColor::fromHSB, arg("hue"), arg("saturation"), arg("brightness"), arg("alpha") = 1)
      .staticMethod("fromInt", [](double v) { return FlxColor::fromInt(static_cast<int64_t>(v)); })
      .staticMethod("fromString",
                    [](const Dynamic& text) {
                      // Other kinds of value are not converted to text; a script passing a number
                      // gets null.
                      if (!text.isString()) return Dynamic();
                      auto c = FlxColor::fromString(text.asString().view());
                      return c ? Dynamic(*c) : Dynamic();
                    })
      .staticMethod("interpolate", &FlxColor::interpolate, arg("color1"), arg("color2"), arg("factor") = 0.5)
      .staticMethod("getRed", &FlxColor::red)
      .staticMethod("getGreen", &FlxColor::green)
      .staticMethod("getBlue", &FlxColor::blue)
      .staticMethod("getAlpha", &FlxColor::alpha)
      .staticMethod("getRedFloat", &FlxColor::redFloat)
      .staticMethod("getGreenFloat", &FlxColor::greenFloat)
      .staticMethod("getBlueFloat", &FlxColor::blueFloat)
      .staticMethod("getAlphaFloat", &FlxColor::alphaFloat)
      .staticMethod("getHue", &FlxColor::hue)
      .staticMethod("getSaturation", &FlxColor::saturation)
      .staticMethod("getBrightness", &FlxColor::brightness)
      .staticMethod("toHexString", &FlxColor::toHexString);
}
