/*
 * Paints the widgets' pictures pixel by pixel into fresh transparent bitmaps and wraps each in a
 * graphic through own. drawBox, with colours varied by shade, lays down the boxes; buttonStates
 * stacks three of them in one bitmap, and arrowButton draws one arrow picture over each of the
 * three. Ticks and arrows test pixel centres against a shape, so a pixel is either fully coloured
 * or left clear.
 */
#include "flixel/addons/ui/WidgetArt.h"

#include <algorithm>
#include <cmath>

#include "openfl/display/BitmapData.h"
#include "openfl/geom/Matrix.h"

namespace flixel::addons::ui {

namespace {

using openfl::display::BitmapData;

// Scales red, green and blue but keeps alpha. Clamping stops a brightened channel from spilling
// into its neighbour: 0xE6 (230) times 1.12 is 257.6, stored as 255.
uint32_t shade(uint32_t argb, double factor) {
  auto channel = [&](int shift) {
    double v = (argb >> shift & 0xFF) * factor;
    return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
  };
  return (argb & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

// top only moves where pixels are written; the edge and bevel tests use the box's own y, which
// lets one bitmap hold several boxes. The order of the tests matters: the edge beats the bevel,
// and the top-left bevel beats the bottom-right one where they meet.
void drawBox(BitmapData& bmp, int top, int width, int height, uint32_t fill, uint32_t edge, bool bevel, bool sunken) {
  const uint32_t light = shade(fill, 1.12), dark = shade(fill, 0.78);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c = fill;
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
        c = edge;
      else if (bevel && (x == 1 || y == 1))
        c = sunken ? dark : light;
      else if (bevel && (x == width - 2 || y == height - 2))
        c = sunken ? light : dark;
      bmp.setPixel32(x, top + y, c);
    }
  }
}

runtime::Ref<graphics::FlxGraphic> own(const runtime::Ref<BitmapData>& bmp) {
  return graphics::FlxGraphic::fromBitmapData(bmp, true, "", false);
}

}  // namespace

runtime::Ref<graphics::FlxGraphic> WidgetArt::box(int width, int height, uint32_t fill, uint32_t edge, bool bevel) {
  // A zero or negative size still gives a valid bitmap; at 2 by 2 it is all edge, with no fill.
  width = std::max(width, 2);
  height = std::max(height, 2);
  auto bmp = runtime::make<BitmapData>(width, height, true, 0);
  drawBox(*bmp, 0, width, height, fill, edge, bevel, false);
  return own(bmp);
}

runtime::Ref<graphics::FlxGraphic> WidgetArt::buttonStates(int width, int height, uint32_t face) {
  width = std::max(width, 4);
  height = std::max(height, 4);
  auto bmp = runtime::make<BitmapData>(width, height * 3, true, 0);
  drawBox(*bmp, 0, width, height, face, FACE_EDGE, true, false);
  drawBox(*bmp, height, width, height, shade(face, 1.06), FOCUS, true, false);
  drawBox(*bmp, height * 2, width, height, shade(face, 0.82), FACE_EDGE, true, true);
  return own(bmp);
}

runtime::Ref<graphics::FlxGraphic> WidgetArt::arrowButton(int width, int height, Arrow direction) {
  runtime::Ref<graphics::FlxGraphic> looks = buttonStates(width, height);
  // A 20 by 20 button gets a 16-pixel icon, 2 pixels in from the left and top. In the third look
  // it sits one pixel lower, to go down with the sunken face.
  const int size = std::max(4, std::min(width, height) - 4);
  runtime::Ref<graphics::FlxGraphic> icon = arrow(size, direction);
  openfl::geom::Matrix at;
  for (int look = 0; look < 3; ++look) {
    at.identity();
    at.translate((width - size) / 2, look * height + (height - size) / 2 + (look == 2 ? 1 : 0));
    looks->bitmap->draw(*icon->bitmap, &at);
  }
  return looks;
}

runtime::Ref<graphics::FlxGraphic> WidgetArt::checkMark(int size, uint32_t color) {
  auto bmp = runtime::make<BitmapData>(size, size, true, 0);
  // Two strokes: down-right from the left third, then up to the top-right corner.
  const double s = size;
  const double ax = s * 0.18, ay = s * 0.52, bx = s * 0.42, by = s * 0.78, cx = s * 0.84, cy = s * 0.2;
  const double thick = std::max(1.2, s * 0.11);
  // Projects the point onto the stroke and clamps t to its two ends, which rounds them off. thick
  // is the reach to either side of the centre line, so a stroke is twice that wide.
  auto nearSegment = [&](double px, double py, double x0, double y0, double x1, double y1) {
    double dx = x1 - x0, dy = y1 - y0;
    double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= thick;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (nearSegment(x + 0.5, y + 0.5, ax, ay, bx, by) || nearSegment(x + 0.5, y + 0.5, bx, by, cx, cy))
        bmp->setPixel32(x, y, color);
  return own(bmp);
}

runtime::Ref<graphics::FlxGraphic> WidgetArt::arrow(int size, Arrow direction, uint32_t color) {
  auto bmp = runtime::make<BitmapData>(size, size, true, 0);
  // A triangle pointing up, turned to the direction asked for.
  const double half = size / 2.0, reach = size * 0.3;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double u = x + 0.5 - half, v = y + 0.5 - half;  // v grows downwards
      // along is the distance from the centre in the pointing direction, across the distance
      // sideways; the sign of across is irrelevant because only its size is tested.
      double along = 0, across = 0;
      switch (direction) {
        case Arrow::Up:
          along = -v, across = u;
          break;
        case Arrow::Down:
          along = v, across = u;
          break;
        case Arrow::Left:
          along = -u, across = v;
          break;
        case Arrow::Right:
          along = u, across = v;
          break;
      }
      // Tip at along = reach, base at along = -reach/2, as wide at the base as it is long.
      if (along > reach || along < -reach * 0.5) continue;
      // For size 20, reach is 6: along runs from -3 to 6, and the half-width shrinks from 9 * 0.75
      // = 6.75 at the base to 0 at the tip.
      if (std::abs(across) <= (reach - along) * 0.75) bmp->setPixel32(x, y, color);
    }
  }
  return own(bmp);
}

}  // namespace flixel::addons::ui
