/*
 * Two-integrator filter: set derives the coefficients that process applies to each sample, so set
 * must run before the first process call; until then the gains are zero and low and band give
 * silence.
 */
#include "audio/Filter.h"

#include <algorithm>
#include <cmath>

#include "audio/Signal.h"

namespace contentgen::audio {

void Filter::set(double cutoff, double resonance) {
  if (cutoff == lastCutoff_ && resonance == lastResonance_) return;
  lastCutoff_ = cutoff;
  lastResonance_ = resonance;
  // The cap at 0.45 of the sample rate keeps tan away from its pole at one half.
  const double fc = std::clamp(cutoff, 20.0, kSampleRate * 0.45);
  g_ = std::tan(M_PI * fc / kSampleRate);
  k_ = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

float Filter::process(float input, Mode mode) {
  const double v3 = input - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode) {
    case Mode::Low:
      return float(v2);
    case Mode::Band:
      return float(v1);
    case Mode::High:
      return float(input - k_ * v1 - v2);
  }
  return float(v2);
}

}  // namespace contentgen::audio
