#pragma once
#include <cstdint>
#include <vector>

#include "audio/Signal.h"

namespace contentgen::audio {

// Encodes a signal as Ogg Vorbis. The stream serial number is given by the caller, so the
// same signal always gives the same bytes.
class OggEncoder {
 public:
  static std::vector<std::uint8_t> encode(const Signal& signal, int serial, float quality = 0.3f);
};

}  // namespace contentgen::audio
