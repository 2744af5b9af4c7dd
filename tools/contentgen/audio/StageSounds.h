#pragma once
#include <string>
#include <vector>

#include "audio/Signal.h"

namespace contentgen::audio {

// The sounds of the built-in stages: the passing train, the fast cars, thunder, the mall's
// lights going on and off, the dancers' bad luck, the school's angry text box, and the
// school's own looping tune.
class StageSounds {
 public:
  struct Sound {
    std::string path;  // relative to the game folder
    Signal (*render)();
  };
  static const std::vector<Sound>& all();
};

}  // namespace contentgen::audio
