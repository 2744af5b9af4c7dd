#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "art/Canvas.h"
#include "common/OutputDir.h"
#include "common/Rng.h"

namespace contentgen {

// The drawing pieces the built-in stages share: skies, stars, skylines with windows,
// snow, crowds of little figures and the stage file each stage comes with.
class StageDraw {
 public:
  // A vertical gradient through the given colours (0xRRGGBB), evenly spaced.
  static void sky(const Canvas& c, const std::vector<uint32_t>& colors, double top = 0, double bottom = -1);
  static void stars(const Canvas& c, Rng& rng, int count, double maxY, uint32_t color = 0xFFF6D8);
  // A row of block buildings along `base`; each window's rectangle goes to `windows`
  // (x, y, w, h) so a second picture can light exactly those.
  static void skyline(const Canvas& c, Rng& rng, double base, double minH, double maxH, uint32_t body, uint32_t edge,
                      std::vector<PixelRect>* windows);
  // Soft round flakes over the whole picture (or its lower part from `fromY`).
  static void snow(const Canvas& c, Rng& rng, int count, double fromY = 0, double alpha = 0.85);
  // A heap of snow along the bottom, with a bumpy top at `top`.
  static void snowBank(const Canvas& c, Rng& rng, double top, uint32_t light, uint32_t shade);
  // A row of small cartoon figures standing on `footY`, bobbing by `bob` pixels; with
  // `cheer` their arms go up and they shout.
  static void crowd(const Canvas& c, uint64_t seed, int count, double left, double right, double footY, double scale,
                    double bob, bool cheer, int facing = 1);
  // The stage file: zoom, character places, pixel flag and camera speed.
  static void stageFile(const OutputDir& out, const std::string& name, double zoom, std::vector<double> bf,
                        std::vector<double> gf, std::vector<double> dad, bool pixel = false, bool hideGf = false);
};

}  // namespace contentgen
