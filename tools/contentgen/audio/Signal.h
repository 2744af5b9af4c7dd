#pragma once
#include <cstddef>
#include <vector>

namespace contentgen::audio {

constexpr int kSampleRate = 44100;

// A stereo buffer of float samples at kSampleRate; every instrument, bus and file goes
// through one of these.
class Signal {
 public:
  Signal() = default;
  explicit Signal(std::size_t frames);

  static std::size_t framesFor(double seconds);

  std::size_t frames() const { return left_.size(); }
  double seconds() const { return double(frames()) / kSampleRate; }
  void resize(std::size_t frames);

  float* left() { return left_.data(); }
  float* right() { return right_.data(); }
  const float* left() const { return left_.data(); }
  const float* right() const { return right_.data(); }

  // Adds a mono sample at a frame with an equal-power pan (-1 left .. 1 right); frames past
  // the end are dropped so renderers need not clip their tails.
  void addPanned(std::size_t frame, float value, float pan);
  void mix(const Signal& other, float gain, std::size_t offset = 0);
  void scale(float gain);
  float peak() const;
  float rms() const;
  // Gentle saturation above the knee keeps summed buses from clipping hard.
  void softClip(float ceiling);
  // The part [start, start + frames) as a new signal.
  Signal slice(std::size_t start, std::size_t frames) const;

 private:
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace contentgen::audio
