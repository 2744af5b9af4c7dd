#pragma once
#include "audio/Score.h"
#include "audio/Signal.h"

namespace contentgen::audio {

// Plays a score with its style: drums, bass, chords, arpeggio and lead into the
// instrumental, the two singers into the voices. Loops come out seamless (the tails of the
// end ring into the start).
class Arranger {
 public:
  struct Result {
    Signal instrumental;
    Signal voices;
  };
  static Result render(const SongSheet& sheet);

 private:
  static Result renderOnce(const Score& score);
};

}  // namespace contentgen::audio
