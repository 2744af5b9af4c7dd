#pragma once
#include <cstdint>

#include "audio/Patch.h"
#include "audio/Signal.h"

namespace contentgen::audio {

struct NoteEvent {
  double start = 0;   // seconds
  double length = 0;  // held seconds; the release follows
  float pitch = 60;   // MIDI note number, fractions allowed
  float velocity = 1;
  float pan = 0;
  std::uint64_t seed = 1;  // noise and vowel choice
};

// Renders single notes of a Patch into a signal.
class Synth {
 public:
  static double frequencyOf(double midi);
  static void play(Signal& out, const Patch& patch, const NoteEvent& note);
};

}  // namespace contentgen::audio
