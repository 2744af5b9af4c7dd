/*
 * Stores a stereo clip as two float arrays and supplies the operations that build and level it.
 * Writers add into the buffers, so layers sum and may pass 1.0 until scale or softClip brings them
 * down. The two arrays are resized together, which lets frames() read the left one for both.
 */
#include "audio/Signal.h"

#include <algorithm>
#include <cmath>

namespace contentgen::audio {

Signal::Signal(std::size_t frames) : left_(frames, 0.0f), right_(frames, 0.0f) {}

std::size_t Signal::framesFor(double seconds) {
  return seconds <= 0 ? 0 : std::size_t(std::llround(seconds * kSampleRate));
}

void Signal::resize(std::size_t frames) {
  left_.resize(frames, 0.0f);
  right_.resize(frames, 0.0f);
}

void Signal::addPanned(std::size_t frame, float value, float pan) {
  if (frame >= left_.size()) return;
  // Maps pan to an angle from 0 to pi/2. A centred sample gets cos = sin = 0.707, and the root-two
  // factor restores 1.0 per side; hard left gives 1.414 and 0.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * float(M_PI);
  left_[frame] += value * std::cos(angle) * float(M_SQRT2);
  right_[frame] += value * std::sin(angle) * float(M_SQRT2);
}

void Signal::mix(const Signal& other, float gain, std::size_t offset) {
  if (offset >= frames()) return;
  const std::size_t n = std::min(other.frames(), frames() - offset);
  for (std::size_t i = 0; i < n; ++i) {
    left_[offset + i] += other.left_[i] * gain;
    right_[offset + i] += other.right_[i] * gain;
  }
}

void Signal::scale(float gain) {
  for (auto& s : left_) s *= gain;
  for (auto& s : right_) s *= gain;
}

float Signal::peak() const {
  float p = 0;
  for (float s : left_) p = std::max(p, std::fabs(s));
  for (float s : right_) p = std::max(p, std::fabs(s));
  return p;
}

float Signal::rms() const {
  double sum = 0;
  for (std::size_t i = 0; i < frames(); ++i) sum += double(left_[i]) * left_[i] + double(right_[i]) * right_[i];
  return frames() ? float(std::sqrt(sum / (2.0 * frames()))) : 0.0f;
}

void Signal::softClip(float ceiling) {
  const float knee = ceiling * 0.7f;
  const float room = ceiling - knee;
  auto shape = [&](float& s) {
    const float a = std::fabs(s);
    if (a <= knee) return;
    // With ceiling 1 the knee is 0.7, so a sample of 1.0 becomes 0.7 + 0.3 * tanh(1), about 0.93.
    const float over = (a - knee) / room;
    s = std::copysign(knee + room * std::tanh(over), s);
  };
  for (auto& s : left_) shape(s);
  for (auto& s : right_) shape(s);
}

Signal Signal::slice(std::size_t start, std::size_t count) const {
  Signal out(count);
  for (std::size_t i = 0; i < count && start + i < frames(); ++i) {
    out.left_[i] = left_[start + i];
    out.right_[i] = right_[start + i];
  }
  return out;
}

}  // namespace contentgen::audio
