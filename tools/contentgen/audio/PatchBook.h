#pragma once
#include "audio/Patch.h"

namespace contentgen::audio {

// The instruments shared by the menu music and the sound effects, so the screens sound
// like one game: a whistle-like lead, a plucked and a round bass, soft keys, bells, and
// the handheld-console squares of the pixel screens.
class PatchBook {
 public:
  static Patch whistle();
  static Patch pluckBass();
  static Patch roundBass();
  static Patch electricKeys();
  static Patch squareComp();
  static Patch bell();
  static Patch harp();
  static Patch vibes();
  static Patch blip();
  static Patch buzz();
  static Patch chipLead();
  static Patch chipBass();
  static Patch chipComp();
  // A singing voice: formantScale below 1 is a deeper voice; saw and square set its
  // buzz, the vibrato its wobble.
  static Patch voice(float formantScale, float saw = 0.8f, float square = 0.2f, float vibratoRate = 5.5f,
                     float vibratoDepth = 0.2f);
};

}  // namespace contentgen::audio
