#pragma once
// A sprite that follows another one each frame at a fixed offset, taking over its
// scroll factor and, as asked, its angle, alpha and visibility.
#include "flixel/FlxSprite.h"

namespace objects {

class AttachedSprite : public flixel::FlxSprite {
  VORTA_CLASS(AttachedSprite)

  // With `anim` the frames come from the sheet `file` and "idle" plays; with only a
  // file, the plain picture; with neither, no graphic.
  explicit AttachedSprite(const runtime::Dynamic& file = {}, const runtime::Dynamic& anim = {},
                          const runtime::Dynamic& library = {}, bool loop = false);

  void update(double elapsed) override;

  runtime::Ref<flixel::FlxSprite> sprTracker;
  double xAdd = 0;
  double yAdd = 0;
  double angleAdd = 0;
  double alphaMult = 1;
  bool copyAngle = true;
  bool copyAlpha = true;
  bool copyVisible = false;
};

}  // namespace objects
