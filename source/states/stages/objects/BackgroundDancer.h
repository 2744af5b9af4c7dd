#pragma once
// One of the dancers on the roof of the highway's background limousine: it sways left
// and right, one half of its dance per beat.
#include "flixel/FlxSprite.h"

namespace states::stages::objects {

class BackgroundDancer : public flixel::FlxSprite {
  VORTA_CLASS(BackgroundDancer)
  BackgroundDancer(double x = 0, double y = 0);

  void dance();

  bool danceDir = false;
};

}  // namespace states::stages::objects
