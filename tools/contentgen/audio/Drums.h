#pragma once
#include <cstdint>

#include "audio/Signal.h"

namespace contentgen::audio {

enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Crash, Shaker, Tom, Wood };

// Synthesized percussion: pitched sine bodies and filtered noise, no samples. The chip
// flavour uses square bodies and stepped noise like an old handheld console.
class Drums {
 public:
  struct Hit {
    Drum drum = Drum::Kick;
    double start = 0;
    float velocity = 1;
    float pan = 0;
    std::uint64_t seed = 1;
    float tune = 1;  // frequency multiplier of the pitched parts
  };
  static void play(Signal& out, const Hit& hit, bool chip = false);
};

}  // namespace contentgen::audio
