/*
 * Tiles one sprite quad across a camera's view. drawTo takes the sprite's quad for that camera,
 * finds its bounding box, works out which whole-step shifts of the box meet the view on each axis,
 * and draws one shifted copy for each pair of shifts.
 */
#include "flixel/addons/display/FlxBackdrop.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxCamera.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::display {

FlxBackdrop::FlxBackdrop(const runtime::Dynamic& graphic, int repeatAxes, double spacingX, double spacingY)
    : FlxSprite(0, 0, graphic), repeatAxes(repeatAxes), spacing(runtime::make<math::FlxPoint>(spacingX, spacingY)) {}

void FlxBackdrop::drawTo(FlxCamera& camera) {
  Quad q;
  if (!quadFor(camera, q)) return;
  const bool repeatX = (repeatAxes & 0x01) != 0, repeatY = (repeatAxes & 0x10) != 0;
  // The absolute value keeps the step positive for a sprite mirrored by a negative scale.
  const double stepX = frameWidth * std::abs(scale->x) + spacing->x,
               stepY = frameHeight * std::abs(scale->y) + spacing->y;
  // The part of view space the camera shows (widened to its turning circle when turned).
  double vw = camera.viewWidth(), vh = camera.viewHeight();
  double cx = camera.getWidth() * 0.5, cy = camera.getHeight() * 0.5;
  // A turned view stays within half its diagonal of the centre, so 800 by 600 is widened to 1000
  // by 1000.
  if (camera.angle != 0) vw = vh = std::hypot(vw, vh);
  const double vl = cx - vw * 0.5, vt = cy - vh * 0.5;
  float l = q.corners[0], r = l, t = q.corners[1], b = t;
  for (int i = 1; i < 4; ++i) {
    l = std::min(l, q.corners[i * 2]), r = std::max(r, q.corners[i * 2]);
    t = std::min(t, q.corners[i * 2 + 1]), b = std::max(b, q.corners[i * 2 + 1]);
  }
  // Finds the first and last shift that touch the view. A tile from 30 to 130 with step 100 in a
  // view from 0 to 800 gives ceil(-1.3) = -1 and floor(7.7) = 7, nine copies. Without repeat, or
  // with a step that negative spacing has brought to zero or below, only the unshifted copy is
  // left.
  auto range = [](bool repeat, double step, double lo, double hi, double viewLo, double viewHi, int& first, int& last) {
    first = last = 0;
    if (!repeat || step <= 0) return;
    first = int(std::ceil((viewLo - hi) / step));
    last = int(std::floor((viewHi - lo) / step));
  };
  int i0, i1, j0, j1;
  range(repeatX, stepX, l, r, vl, vl + vw, i0, i1);
  range(repeatY, stepY, t, b, vt, vt + vh, j0, j1);
  // Above the limit nothing is drawn for this camera. The counts are multiplied as doubles because
  // the product could overflow an int.
  if (double(i1 - i0 + 1) * double(j1 - j0 + 1) > kMaxTiles) return;
  float c[8];
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const float dx = float(i * stepX), dy = float(j * stepY);
      for (int k = 0; k < 4; ++k) {
        c[k * 2] = q.corners[k * 2] + dx;
        c[k * 2 + 1] = q.corners[k * 2 + 1] + dy;
      }
      camera.drawQuad(q.key, c, q.uv, q.alpha, q.multiplier, q.offset);
    }
}

}  // namespace flixel::addons::display

VORTA_REGISTER(flixel::addons::display::FlxBackdrop, "flixel.addons.display.FlxBackdrop", flixel::FlxSprite) {
  using flixel::addons::display::FlxBackdrop;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<const Dynamic&, int, double, double>(arg("graphic") = nullptr, arg("repeatAxes") = 0x11, arg("spacingX") = 0,
                                              arg("spacingY") = 0)
      .field("repeatAxes", &FlxBackdrop::repeatAxes)
      .field("spacing", &FlxBackdrop::spacing);
}
