#pragma once
// One line of the play state's on-screen debug list: what scripts print and the errors
// of events and scripts. It counts down `disableTime`, fades out over its last second
// and kills itself once invisible or pushed below the screen, so the play state can
// recycle it for the next message.
#include "flixel/text/FlxText.h"

namespace vortalua {

class DebugLuaText : public flixel::text::FlxText {
  VORTA_CLASS(DebugLuaText)

  DebugLuaText();

  void update(double elapsed) override;
  // Moves the line down under a new one; pushed off the screen it goes at once, so a
  // script printing thousands of lines in one call keeps only a screenful alive.
  void pushDown(double by);

  // Seconds the line has left.
  double disableTime = 6;
};

}  // namespace vortalua
