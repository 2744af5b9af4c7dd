#pragma once
// What the built-in stages share: building a stage prop in one line, the settings they
// read at every hook, the event value rounding and the pixel-art scale.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "objects/BGSprite.h"
#include "runtime/Dynamic.h"

namespace states::stages {

class PropKit {
 public:
  // A list of texts as a script array (the animation list of a stage prop).
  static runtime::Dynamic names(std::initializer_list<const char*> list);
  // A stage prop: image key ("" for none), top-left position, scroll factors, then the
  // animation prefixes (the first is the idle one) and whether they loop.
  static runtime::Ref<::objects::BGSprite> prop(const std::string& key, double x, double y, double scrollX = 1,
                                                double scrollY = 1, std::initializer_list<const char*> anims = {},
                                                bool loop = false);
  // The whole numbers first to last (frame indices of an animation).
  static std::vector<int> range(int first, int last);
  // Scales a sprite so its width becomes the whole part of width x factor (the height in
  // proportion), then fits its hitbox.
  static void widen(flixel::FlxSprite& sprite, double factor);
  // A solid colour over a screen-sized area (twice the game), fixed to the screen.
  static void cover(flixel::FlxSprite& sprite, int color, double scale = 2);

  static bool lowQuality();
  static bool flashing();
  static bool camZooms();
  static double pixelZoom();

  // A stage event's first value: a missing number counts as 0, then halves round up.
  static int eventValue(std::optional<double> number);
};

}  // namespace states::stages
