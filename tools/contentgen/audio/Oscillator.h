#pragma once

namespace contentgen::audio {

enum class Wave { Sine, Saw, Square, Triangle };

// Phase-accumulating oscillator; saw and square are band-limited with polyBLEP so high
// notes do not alias into noise.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0) : phase_(phase) {}
  // Advances by one sample at the given frequency and returns the waveform value.
  float next(Wave wave, double frequency, float pulseWidth = 0.5f);

 private:
  double phase_;
  float triangleState_ = 0;
};

}  // namespace contentgen::audio
