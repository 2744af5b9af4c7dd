#pragma once
// The voice without an audio device: nothing is heard, and the position follows the
// game clock through update(), at the pitch, to the end or round the loop.
#include "lime/media/AudioSource.h"

namespace lime::media {

class ClockAudioSource : public AudioSource {
 public:
  ClockAudioSource() = default;
  double positionMs() const override { return simMs_; }

 protected:
  void advance(double elapsedMs) override;
};

}  // namespace lime::media
