#pragma once
// The band of light behind the city street during the glow: full height on every pulse,
// then it shrinks towards its lower edge at 1000 pixels a second.
#include "flixel/FlxSprite.h"

namespace states::stages::objects {

class UptownGlowGradient : public flixel::FlxSprite {
  VORTA_CLASS(UptownGlowGradient)
  UptownGlowGradient(double x = 0, double y = 0);

  void update(double elapsed) override;
  void bop();

  double originalY = 0;
  int originalHeight = 400;
  double intendedAlpha = 1;
};

}  // namespace states::stages::objects
