#pragma once
// Decoded samples of a sound (interleaved 16-bit), e.g. for drawing waveforms. Samples
// decoded while a script runs are charged to that script for as long as they live, each
// piece claimed before it is decoded; a long file a script opens is not decoded at all
// but kept as the file to stream from, as the game streams its music.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/NativeCharge.h"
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

  // Sounds longer than this are streamed from their file rather than decoded whole.
  static constexpr double kStreamAboveMs = 10000;

  // A long file opened for a script: its samples are not decoded, the file plays
  // streamed ("" for decoded samples).
  std::string streamedFrom;
  int64_t streamedFrames = 0;

  int64_t frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
  double lengthMs() const {
    return sampleRate ? (streamedFrom.empty() ? frames() : streamedFrames) * 1000.0 / sampleRate : 0;
  }

  // Decodes a whole OGG file; null (with a trace line) when it is missing or corrupt, or
  // when its samples are refused to the script that asked. A damaged file that opens is
  // a trace line too, unless its loader told it already. For a script a file longer than
  // kStreamAboveMs is kept to stream from.
  static runtime::Ref<AudioBuffer> fromFile(const std::string& path, bool traceDamage = true);
  // Decodes the rest of an open stream; null (with a trace line) when the samples are
  // refused to the running script.
  static runtime::Ref<AudioBuffer> fromStream(VorbisStream& stream);

 private:
  runtime::NativeCharge charge_;
};

}  // namespace lime::media
