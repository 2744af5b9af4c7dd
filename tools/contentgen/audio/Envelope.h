#pragma once

namespace contentgen::audio {

// Attack-decay-sustain-release envelope evaluated at a time since the note began; the
// release starts when the note's held length ends.
class Envelope {
 public:
  Envelope() = default;
  Envelope(float attack, float decay, float sustain, float release)
      : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}

  float at(double t, double held) const;
  float release() const { return release_; }

 private:
  float levelWhileHeld(double t) const;

  float attack_ = 0.005f;
  float decay_ = 0.1f;
  float sustain_ = 0.8f;
  float release_ = 0.05f;
};

}  // namespace contentgen::audio
