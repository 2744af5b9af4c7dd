#pragma once
// One week's title picture in the story menu's list. It glides to the height of its
// place relative to the selected week and, once chosen, flashes cyan and white.
#include <string>

#include "flixel/FlxSprite.h"

namespace objects {

class MenuItem : public flixel::FlxSprite {
  VORTA_CLASS(MenuItem)

  explicit MenuItem(double x = 0, double y = 0, const std::string& weekName = "");

  void startFlashing();
  void update(double elapsed) override;

  // The colour for the flash counter: cyan in the second half of each cycle.
  static int flashColor(int flashingInt, int fakeFramerate);

  double targetY = 0;
  int flashingInt = 0;
  bool isFlashing = false;
  // Frames per flash cycle, about a tenth of a second at the frame rate of creation.
  int fakeFramerate = 6;
};

}  // namespace objects
