/*
 * Renders the taunts and lists them with their file paths. Each taunt draws its voice, syllable
 * count and pitches from an Rng seeded by its own number, so a given number gives the same phrase
 * again.
 */
#include "audio/GameOverVoices.h"

#include <string>
#include <utility>

#include "audio/PatchBook.h"
#include "audio/Reverb.h"
#include "audio/Synth.h"
#include "common/Rng.h"

namespace contentgen::audio {
namespace {

// One taunt: three to six sung syllables hopping about a low note, the last one held and
// sagging, like a mocking "nyah nyah" from a big voice.
Signal taunt(int n) {
  Rng rng(0x60a7 + static_cast<uint64_t>(n) * 7919);
  Patch voice = PatchBook::voice(static_cast<float>(rng.range(0.72, 0.86)), 0.9f, 0.25f, 5, 0.25f);
  voice.consonant = 0.5f;
  const int syllables = rng.intRange(3, 6);
  const float base = static_cast<float>(rng.intRange(43, 50));
  const float hops[] = {0, 3, 5, -2, 7, 2};
  double at = 0.04;
  // The longest draw still fits in 2.2 seconds: 0.04 + 5 * (0.22 + 0.08) + 0.55 + 0.08 is 2.17.
  Signal dry(Signal::framesFor(2.2));
  for (int i = 0; i < syllables; ++i) {
    const bool last = i == syllables - 1;
    const double length = last ? rng.range(0.35, 0.55) : rng.range(0.1, 0.22);
    Patch p = voice;
    if (last) {
      p.pitchDropSemitones = static_cast<float>(rng.range(2, 5));
      p.pitchDropTime = 0.35f;
    }
    const float pitch = base + hops[rng.intRange(0, 5)];
    Synth::play(dry, p,
                {at, length, pitch, static_cast<float>(rng.range(0.8, 1)), 0, static_cast<uint64_t>(n * 16 + i)});
    at += length + rng.range(0.03, 0.08);
  }
  Reverb room(0.4f, 0.45f);
  dry.mix(room.process(dry), 0.15f);
  // Scaling follows the reverb mix so that the final peak is 0.8; a silent signal is left alone to
  // avoid dividing by zero.
  if (const float peak = dry.peak(); peak > 0) dry.scale(0.8f / peak);
  return dry.slice(0, Signal::framesFor(std::min(2.2, at + 0.5)));
}

// Turns the taunt number into a function without arguments, whose address the effect list can
// hold.
template <int N>
Signal line() {
  return taunt(N);
}

template <int... N>
std::vector<SoundEffects::Effect> lines(std::integer_sequence<int, N...>) {
  return {{"assets/shared/sounds/gormGameover/gormGameover-" + std::to_string(N + 1) + ".ogg", &line<N + 1>}...};
}

}  // namespace

const std::vector<SoundEffects::Effect>& GameOverVoices::all() {
  static const std::vector<SoundEffects::Effect> voices = lines(std::make_integer_sequence<int, kCount>());
  return voices;
}

}  // namespace contentgen::audio
