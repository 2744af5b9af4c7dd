/*
 * Fills whole-pixel rectangles on a cairo canvas, and builds discs and outlined boxes from that
 * same call.
 */
#include "art/PixelArt.h"

namespace contentgen {

void PixelArt::rect(const Canvas& c, int x, int y, int w, int h, uint32_t rgb, double alpha) {
  if (w <= 0 || h <= 0) return;
  cairo_rectangle(c.cr(), x, y, w, h);
  c.color(rgb, alpha);
  cairo_fill(c.cr());
}

void PixelArt::disc(const Canvas& c, int cx, int cy, int r, uint32_t rgb, double alpha) {
  // The added r widens the rim: for r = 1 the limit is 2, so corners count and the disc is a full
  // 3 by 3 square.
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r + r) rect(c, cx + dx, cy + dy, 1, 1, rgb, alpha);
}

void PixelArt::box(const Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t outline) {
  rect(c, x, y, w, h, outline);
  rect(c, x + 1, y + 1, w - 2, h - 2, fill);
}

}  // namespace contentgen
