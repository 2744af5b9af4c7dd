#pragma once
#include <vector>

#include "audio/Signal.h"

namespace contentgen::audio {

// A small Schroeder-Moorer room (parallel damped combs into series all-passes, one set
// per side with slightly different lengths for width).
class Reverb {
 public:
  Reverb(float roomSize, float damping);
  // Returns the wet signal only; callers mix it in at the level they want.
  Signal process(const Signal& dry);

 private:
  struct Line {
    std::vector<float> buffer;
    std::size_t pos = 0;
    float store = 0;
  };
  float comb(Line& line, float input);
  static float allpass(Line& line, float input);

  float feedback_;
  float damping_;
  std::vector<Line> combs_[2];
  std::vector<Line> allpasses_[2];
};

}  // namespace contentgen::audio
