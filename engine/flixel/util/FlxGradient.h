#pragma once
// Linear colour gradients as bitmaps or sprites: the colours spread evenly from one
// side to the other along a direction (90 degrees: top to bottom), optionally in steps of
// chunkSize pixels. Colours are straight ARGB words; alpha blends along with the colour.
#include <vector>

#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

namespace flixel::util {

class FlxGradient {
 public:
  // interpolate true blends the channel values directly; false blends in linear light.
  // Fewer than two colours: one colour fills the bitmap (none: transparent).
  static runtime::Ref<openfl::display::BitmapData> createGradientBitmapData(int width, int height,
                                                                            const std::vector<int>& colors,
                                                                            int chunkSize = 1, double rotation = 90,
                                                                            bool interpolate = true);
  static runtime::Ref<FlxSprite> createGradientFlxSprite(int width, int height, const std::vector<int>& colors,
                                                         int chunkSize = 1, double rotation = 90,
                                                         bool interpolate = true);
};

}  // namespace flixel::util
