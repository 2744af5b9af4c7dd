#pragma once
// A sound file ready to play. Short sounds are decoded whole when loaded; long ones
// (music, voices) are streamed from their file when played and decoded whole only when
// something asks for the samples (the chart editor's waveform).
#include <string>

#include "lime/media/AudioBuffer.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace openfl::media {

class Sound : public runtime::Object {
  VORTA_CLASS(Sound)

  // Files longer than this are streamed rather than decoded at load time.
  static constexpr double kStreamAboveMs = lime::media::AudioBuffer::kStreamAboveMs;

  Sound() = default;

  // Never null: a missing or corrupt file gives a silent sound of length 0 (with a trace
  // line), so whatever plays it completes at once instead of failing.
  static runtime::Ref<Sound> fromFile(const std::string& path);
  // A sound over samples already decoded (or streamed from the file a buffer was kept
  // for).
  static runtime::Ref<Sound> fromAudioBuffer(const runtime::Ref<lime::media::AudioBuffer>& buffer);

  const std::string& path() const { return path_; }
  double length() const { return lengthMs_; }  // milliseconds
  bool valid() const { return lengthMs_ > 0; }
  bool streamed() const { return streamed_; }
  // The file ends before the sound does (a damaged file, told when loaded): it stops
  // early, so what it times must not take its end for the real one.
  bool cutShort() const { return cutShort_; }
  // The decoded samples; a streamed sound decodes its file on the first call. Null for
  // a silent (failed) sound.
  runtime::Ref<lime::media::AudioBuffer> buffer();
  // Lets go of the decoded samples (a streamed sound can still play from its file).
  void close();

 private:
  std::string path_;
  double lengthMs_ = 0;
  bool streamed_ = false;
  bool cutShort_ = false;
  runtime::Ref<lime::media::AudioBuffer> buffer_;
};

}  // namespace openfl::media
