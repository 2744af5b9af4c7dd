#pragma once
// The lit tank that rolls along a wide ellipse behind the war stage, tilting with the
// slope of its path; its speed and starting point are drawn when it is made.
#include "objects/BGSprite.h"

namespace states::stages::objects {

class BackgroundTank : public ::objects::BGSprite {
  VORTA_CLASS(BackgroundTank)
  BackgroundTank();

  void update(double elapsed) override;

  double offsetX = 400;
  double offsetY = 1300;
  double tankSpeed = 0;  // degrees along the path per second
  double tankAngle = 0;  // degrees along the path; never wrapped
};

}  // namespace states::stages::objects
