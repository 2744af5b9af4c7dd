#pragma once
// Decoded samples of a sound (interleaved 16-bit), e.g. for drawing waveforms.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace lime::media {

class VorbisStream;

class AudioBuffer : public runtime::Object {
  VORTA_CLASS(AudioBuffer)

  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 16;
  std::vector<int16_t> samples;  // interleaved frames

  int64_t frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
  double lengthMs() const { return sampleRate ? frames() * 1000.0 / sampleRate : 0; }

  // Decodes a whole OGG file; null (with a trace line) when it is missing or corrupt. A
  // damaged file that opens is a trace line too, unless its loader told it already.
  static runtime::Ref<AudioBuffer> fromFile(const std::string& path, bool traceDamage = true);
  // Decodes the rest of an open stream.
  static runtime::Ref<AudioBuffer> fromStream(VorbisStream& stream);
};

}  // namespace lime::media
