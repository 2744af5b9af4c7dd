#pragma once
// A stage background or prop: a still image that is never updated, or a sprite-sheet
// prop whose first animation is its idle one, replayed on the beat by `dance`.
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"

namespace objects {

class BGSprite : public flixel::FlxSprite {
  VORTA_CLASS(BGSprite)
  BGSprite(const runtime::Dynamic& image, double x = 0, double y = 0, double scrollX = 1, double scrollY = 1,
           const runtime::Dynamic& animArray = runtime::Dynamic(), bool loop = false);

  virtual void dance(bool forceplay = false);

  runtime::Dynamic idleAnim;
};

}  // namespace objects
