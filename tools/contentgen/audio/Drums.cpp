/*
 * Synthesizes one drum hit sample by sample into an existing signal. recipeFor supplies the
 * numbers for the drum, and play sums a decaying pitched body and decaying filtered noise, then
 * applies attack, velocity and pan. The oscillators, filter and random generator are created anew
 * for each hit, so no state carries over from one to the next.
 */
#include "audio/Drums.h"

#include <cmath>

#include "audio/Filter.h"
#include "audio/Oscillator.h"
#include "common/Rng.h"

namespace contentgen::audio {
namespace {

// recipeFor fills this by position, so changing the order of the fields means changing every row
// there.
struct Recipe {
  double length;  // seconds
  // The pitch glides from bodyFrom to bodyTo. The sweep and decay values are time constants in
  // seconds, not total durations.
  double bodyFrom, bodyTo, bodySweep, bodyDecay, bodyLevel;
  double noiseDecay, noiseLevel, noiseCutoff;
  Filter::Mode noiseMode;
  double attack;
};

Recipe recipeFor(Drum drum) {
  switch (drum) {
    case Drum::Kick:
      return {0.45, 160, 48, 0.035, 0.28, 1.0, 0.006, 0.35, 3000, Filter::Mode::Low, 0.001};
    case Drum::Snare:
      return {0.3, 240, 180, 0.02, 0.07, 0.45, 0.13, 0.8, 2600, Filter::Mode::Band, 0.001};
    case Drum::Clap:
      // A bodyLevel of 0 makes play skip the body, so the other body values in such rows have no
      // effect.
      return {0.3, 0, 0, 1, 1, 0, 0.11, 1.0, 1300, Filter::Mode::Band, 0.001};
    case Drum::HatClosed:
      return {0.08, 0, 0, 1, 1, 0, 0.03, 0.5, 8000, Filter::Mode::High, 0.0005};
    case Drum::HatOpen:
      return {0.4, 0, 0, 1, 1, 0, 0.16, 0.45, 7500, Filter::Mode::High, 0.0005};
    case Drum::Crash:
      return {1.8, 0, 0, 1, 1, 0, 0.6, 0.5, 5500, Filter::Mode::High, 0.001};
    case Drum::Shaker:
      return {0.1, 0, 0, 1, 1, 0, 0.035, 0.35, 6500, Filter::Mode::Band, 0.012};
    case Drum::Tom:
      return {0.4, 150, 85, 0.06, 0.2, 0.9, 0.03, 0.3, 1200, Filter::Mode::Band, 0.001};
    case Drum::Wood:
      return {0.08, 1650, 1600, 0.01, 0.025, 0.9, 0.004, 0.2, 4000, Filter::Mode::Band, 0.0005};
  }
  return {};
}

}  // namespace

void Drums::play(Signal& out, const Hit& hit, bool chip) {
  const Recipe r = recipeFor(hit.drum);
  const std::size_t first = Signal::framesFor(hit.start);
  const std::size_t count = Signal::framesFor(r.length);
  Rng rng(hit.seed);
  Oscillator body, overtone;
  Filter noiseFilter;
  noiseFilter.set(r.noiseCutoff, hit.drum == Drum::Clap ? 0.5 : 0.25);
  // Lives outside the loop because the chip flavour draws new noise only on every sixth sample and
  // repeats the value in between.
  float held = 0;
  // A hit that runs past the end of the signal is cut there.
  for (std::size_t i = 0; i < count && first + i < out.frames(); ++i) {
    const double t = double(i) / kSampleRate;
    const double attack = t < r.attack ? t / r.attack : 1.0;
    double value = 0;
    if (r.bodyLevel > 0) {
      // For a kick at tune 1 this starts at 160 Hz and, after 0.035 s, has fallen to 48 + 112 *
      // 0.37, about 89 Hz.
      const double f = (r.bodyTo + (r.bodyFrom - r.bodyTo) * std::exp(-t / r.bodySweep)) * hit.tune;
      const double b = chip ? body.next(Wave::Square, f, 0.5f) * 0.6 : body.next(Wave::Sine, f);
      value += r.bodyLevel * std::exp(-t / r.bodyDecay) * b;
      // An overtone at 2.76 times the pitch is not a harmonic, which gives the knock its woody
      // colour. It fades faster than the body.
      if (hit.drum == Drum::Wood) value += 0.4 * std::exp(-t / 0.012) * overtone.next(Wave::Sine, f * 2.76);
    }
    double envelope = std::exp(-t / r.noiseDecay);
    if (hit.drum == Drum::Clap) {
      // Three quick bursts before the tail, like several hands.
      const double burst = std::fmod(t, 0.011);
      // 0.033 s is three bursts of 0.011 s. Each falls to about 6% before the next jumps back to
      // full level, and the tail counts its time from 0.033 so that it starts at full level too.
      if (t < 0.033)
        envelope = std::exp(-burst / 0.004);
      else
        envelope = std::exp(-(t - 0.033) / r.noiseDecay);
    }
    // Stepped noise (held for several samples) gives the console's gritty hiss.
    if (!chip || i % 6 == 0) held = float(rng.uniform() * 2.0 - 1.0);
    value += r.noiseLevel * envelope * noiseFilter.process(held, r.noiseMode);
    // Softens the crash's onset beyond its short attack: the level reaches about 63% after 3 ms.
    if (hit.drum == Drum::Crash) value *= 1.0 - std::exp(-t / 0.003);
    out.addPanned(first + i, float(value * attack * hit.velocity), hit.pan);
  }
}

}  // namespace contentgen::audio
