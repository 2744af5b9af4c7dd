#pragma once
// One glowing speck of the city's glow: it rises, stays bright for a moment, then fades
// and shrinks; the stage removes it once it has faded out.
#include "flixel/FlxSprite.h"

namespace states::stages::objects {

class UptownGlowParticle : public flixel::FlxSprite {
  VORTA_CLASS(UptownGlowParticle)
  UptownGlowParticle(double x = 0, double y = 0, int color = int(0xFFFFFFFF));

  void update(double elapsed) override;

  double lifeTime = 0;
  double decay = 0;
  double originalScale = 1;
};

}  // namespace states::stages::objects
