#include "audio/Envelope.h"

#include <cmath>

namespace contentgen::audio {

float Envelope::levelWhileHeld(double t) const {
  if (t < attack_) return float(t / attack_);
  const double d = t - attack_;
  // Exponential fall towards the sustain level sounds more natural than a ramp.
  return float(sustain_ + (1.0 - sustain_) * std::exp(-d / (decay_ > 0 ? decay_ : 1e-4)));
}

float Envelope::at(double t, double held) const {
  if (t < 0) return 0;
  if (t < held) return levelWhileHeld(t);
  const double r = t - held;
  if (r >= release_) return 0;
  // Linear fade from wherever the note was when it was let go.
  return float(levelWhileHeld(held) * (1.0 - r / release_));
}

}  // namespace contentgen::audio
