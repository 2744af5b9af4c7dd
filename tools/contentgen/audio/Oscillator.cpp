/*
 * Produces one sample per call from a phase kept between 0 and 1, then advances it by the
 * frequency's share of the sample rate.
 */
#include "audio/Oscillator.h"

#include <cmath>

#include "audio/Signal.h"

namespace contentgen::audio {
namespace {

// Correction for a jump at phase zero, nonzero within one sample either side. At phase 0 it is -1,
// so the saw gives -1 + 1 = 0, halfway through its jump.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::next(Wave wave, double frequency, float pulseWidth) {
  const double dt = std::fmin(frequency / kSampleRate, 0.45);
  double value = 0;
  switch (wave) {
    case Wave::Sine:
      value = std::sin(2.0 * M_PI * phase_);
      break;
    case Wave::Saw:
      value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::Square:
    case Wave::Triangle: {
      // Moves the falling edge at pulseWidth to phase zero so that polyBlep can smooth it too.
      double shifted = phase_ + (1.0 - pulseWidth);
      shifted -= std::floor(shifted);
      value = (phase_ < pulseWidth ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(shifted, dt);
      if (wave == Wave::Triangle) {
        // A leaky integral of the band-limited square gives a clean triangle.
        triangleState_ = float(triangleState_ * 0.9995 + value * 4.0 * dt);
        value = triangleState_;
      }
      break;
    }
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return float(value);
}

}  // namespace contentgen::audio
