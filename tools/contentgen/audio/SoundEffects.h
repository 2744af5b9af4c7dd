#pragma once
#include <string>
#include <vector>

#include "audio/Signal.h"

namespace contentgen::audio {

// The short sounds of the menus and of play: menu blips, countdown calls, misses, the
// hit and metronome ticks, the defeat sound and the dialogue blips, each with the console
// flavour where pixel stages ask for "-pixel".
class SoundEffects {
 public:
  struct Effect {
    std::string path;  // relative to the game folder
    Signal (*render)();
  };
  static const std::vector<Effect>& all();
};

}  // namespace contentgen::audio
