#pragma once
// The pixel fans behind the school: one sprite swaying left and right on the beat, in a
// cheerful mood or, after swapDanceType, a scared one.
#include "flixel/FlxSprite.h"

namespace states::stages::objects {

class BackgroundGirls : public flixel::FlxSprite {
  VORTA_CLASS(BackgroundGirls)
  BackgroundGirls(double x = 0, double y = 0);

  void dance();
  void swapDanceType();

  bool isPissed = true;
  bool danceDir = false;
};

}  // namespace states::stages::objects
