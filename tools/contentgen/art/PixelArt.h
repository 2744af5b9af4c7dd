#pragma once
#include <cstdint>

#include "art/Canvas.h"

namespace contentgen {

// Shorthands for art drawn at its pixel size and shown scaled up by the pixel stages:
// whole-pixel rectangles and discs, no smoothing.
class PixelArt {
 public:
  static void rect(const Canvas& c, int x, int y, int w, int h, uint32_t rgb, double alpha = 1);
  static void disc(const Canvas& c, int cx, int cy, int r, uint32_t rgb, double alpha = 1);
  // A filled box with a one-pixel outline.
  static void box(const Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t outline);
};

}  // namespace contentgen
