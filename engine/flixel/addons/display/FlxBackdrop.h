#pragma once
// A sprite repeated without end along x, y or both (repeatAxes: 0x01 x, 0x10 y, 0x11
// both), with `spacing` pixels between copies, filling every camera it draws to.
// Everything else (scroll factor, scale, alpha, tint, velocity) is the sprite's.
#include "flixel/FlxSprite.h"

namespace flixel::addons::display {

class FlxBackdrop : public FlxSprite {
  VORTA_CLASS(FlxBackdrop)

  explicit FlxBackdrop(const runtime::Dynamic& graphic = {}, int repeatAxes = 0x11, double spacingX = 0,
                       double spacingY = 0);

  void drawTo(FlxCamera& camera) override;
  // Copies a camera draws for this backdrop at most (tiny tiles on a big view).
  static constexpr int kMaxTiles = 20000;

  int repeatAxes;
  runtime::Ref<math::FlxPoint> spacing;
};

}  // namespace flixel::addons::display
