#pragma once
// One soldier running across the war stage's field: it belongs to a note of the speaker's
// chart, reaches its end point at that note's song time, is shot there and disappears.
// It moves by the song clock, not by frame time, so it stays in step with the music.
#include "flixel/FlxSprite.h"
#include "runtime/Array.h"

namespace states::stages::objects {

class BrumbosBG : public flixel::FlxSprite {
  VORTA_CLASS(BrumbosBG)

  BrumbosBG(double x = 0, double y = 0, bool facingRight = false);

  void resetShit(double x, double y, bool goingRight);
  void update(double elapsed) override;

  // The speaker's chart notes ([time, lane, ...]) in time order; the speaker fills it.
  static runtime::Ref<runtime::ArrayBase> animationNotes;

  double tankSpeed = 0.7;
  double endingOffset = 0;
  bool goingRight = false;
  double strumTime = 0;
};

}  // namespace states::stages::objects
