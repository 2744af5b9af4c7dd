/*
 * Paints a gradient by projecting each pixel's centre onto the rotation's direction and scaling
 * that position to a ratio of 0..255. colorAt then finds the two neighbouring stops and blends
 * them. The sprite version wraps the same bitmap, and both are registered for scripts.
 */
#include "flixel/util/FlxGradient.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace flixel::util {

using openfl::display::BitmapData;

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

double toLinear(double c) { return std::pow(c / 255.0, 2.2); }
// The clamp keeps a negative base away from pow, which would return NaN for this exponent.
double fromLinear(double c) { return std::pow(std::clamp(c, 0.0, 1.0), 1 / 2.2) * 255.0; }

// The colour at ratio t (0..255) of stops spread evenly as whole numbers.
uint32_t colorAt(const std::vector<int>& colors, double t, bool interpolate) {
  // Needs at least two colours, since n - 1 is a divisor below; createGradientBitmapData handles
  // shorter lists before calling.
  const size_t n = colors.size();
  const double spread = 255.0 / double(n - 1);
  size_t i = 0;
  while (i + 2 < n && t >= std::floor(double(i + 1) * spread)) ++i;
  // Three colours have a spread of 127.5, putting the stops at 0, 127 and 255. The last stop is
  // pinned to 255 so that rounding cannot move it.
  const double r0 = std::floor(double(i) * spread), r1 = i + 1 == n - 1 ? 255.0 : std::floor(double(i + 1) * spread);
  // With more than 256 colours, neighbouring stops can fall on the same whole number; the test
  // avoids dividing by zero then.
  const double f = r1 > r0 ? std::clamp((t - r0) / (r1 - r0), 0.0, 1.0) : 0.0;
  const uint32_t a = uint32_t(colors[i]), b = uint32_t(colors[i + 1]);
  auto channel = [&](int shift, bool color) {
    const double ca = double(a >> shift & 0xFF), cb = double(b >> shift & 0xFF);
    // Only colour channels take the linear-light path; alpha is passed with color false and is
    // blended directly in both modes.
    if (color && !interpolate)
      return uint32_t(std::lround(fromLinear(toLinear(ca) + (toLinear(cb) - toLinear(ca)) * f)));
    return uint32_t(std::lround(ca + (cb - ca) * f));
  };
  return channel(24, false) << 24 | channel(16, true) << 16 | channel(8, true) << 8 | channel(0, true);
}

}  // namespace

runtime::Ref<BitmapData> FlxGradient::createGradientBitmapData(int width, int height, const std::vector<int>& colors,
                                                               int chunkSize, double rotation, bool interpolate) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (colors.size() < 2) {
    runtime::trace("FlxGradient: a gradient needs at least two colours");
    return runtime::make<BitmapData>(width, height, true, colors.empty() ? 0u : uint32_t(colors[0]));
  }
  auto bitmap = runtime::make<BitmapData>(width, height, true, 0);
  // A size the bitmap refused leaves nothing to paint.
  width = bitmap->width();
  height = bitmap->height();
  // The gradient is worked out on rows chunkSize pixels tall, as if the picture were that
  // much shorter and then stretched.
  const int chunk = std::max(1, chunkSize);
  const double rows = std::max(1.0, std::floor(double(height) / chunk));
  const double dx = std::cos(rotation * kRadians), dy = std::sin(rotation * kRadians);
  // Projections of the box's corners give the ends of the gradient.
  const double w = width, h = rows;
  // At 0 degrees the ends are 0 and the width; at 90 degrees they are practically 0 and the row
  // count.
  const double p[4] = {0, w * dx, h * dy, w * dx + h * dy};
  const double lo = *std::min_element(p, p + 4), hi = *std::max_element(p, p + 4);
  for (int y = 0; y < height; ++y) {
    // A partial chunk at the bottom joins the last row. Height 45 with chunk 10 has 4 rows, so y
    // 44 gives 4.5 and is held at 3.5.
    const double cy = std::min(rows - 0.5, std::floor(double(y) / chunk) + 0.5);
    for (int x = 0; x < width; ++x) {
      const double along = (x + 0.5) * dx + cy * dy;
      const double t = hi > lo ? (along - lo) / (hi - lo) * 255.0 : 0.0;
      bitmap->setPixel32(x, y, colorAt(colors, t, interpolate));
    }
  }
  return bitmap;
}

runtime::Ref<FlxSprite> FlxGradient::createGradientFlxSprite(int width, int height, const std::vector<int>& colors,
                                                             int chunkSize, double rotation, bool interpolate) {
  auto sprite = runtime::make<FlxSprite>();
  sprite->loadGraphic(
      runtime::Dynamic(createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate)));
  return sprite;
}

}  // namespace flixel::util

VORTA_REGISTER_STATIC(flixel::util::FlxGradient, "flixel.util.FlxGradient") {
  using flixel::util::FlxGradient;
  using runtime::arg;
  b.staticMethod("createGradientBitmapData", &FlxGradient::createGradientBitmapData, arg("width"), arg("height"),
                 arg("colors"), arg("chunkSize") = 1, arg("rotation") = 90, arg("interpolate") = true)
      .staticMethod("createGradientFlxSprite", &FlxGradient::createGradientFlxSprite, arg("width"), arg("height"),
                    arg("colors"), arg("chunkSize") = 1, arg("rotation") = 90, arg("interpolate") = true);
}
