/*
 * Advances the position by elapsed time times pitch, then wraps or finishes it.
 */
#include "lime/media/ClockAudioSource.h"

#include <algorithm>
#include <cmath>

namespace lime::media {

void ClockAudioSource::advance(double elapsedMs) {
  simMs_ += elapsedMs * pitch_;
  double end = looping_ && loopEndMs_ > 0 ? std::min(loopEndMs_, lengthMs_) : lengthMs_;
  if (simMs_ < end) return;
  // Looping 500 to 2000, a position of 2100 becomes 600.
  if (looping_ && end > loopStartMs_)
    simMs_ = loopStartMs_ + std::fmod(simMs_ - end, end - loopStartMs_);
  else
    finish();
}

}  // namespace lime::media
