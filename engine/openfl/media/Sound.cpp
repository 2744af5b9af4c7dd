#include "openfl/media/Sound.h"

#include "lime/media/VorbisStream.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"

namespace openfl::media {

using lime::media::AudioBuffer;

runtime::Ref<Sound> Sound::fromFile(const std::string& path) {
  auto sound = runtime::make<Sound>();
  sound->path_ = path;
  lime::media::VorbisStream file;
  if (!file.open(path)) {
    runtime::trace("Sound: " + file.error() + "; it plays as silence");
    return sound;
  }
  if (!file.damage().empty()) runtime::trace("Sound: " + file.damage());
  sound->cutShort_ = file.cutShort();
  double ms = file.sampleRate() > 0 ? file.totalFrames() * 1000.0 / file.sampleRate() : 0;
  if (ms > kStreamAboveMs) {
    sound->streamed_ = true;
    sound->lengthMs_ = ms;
    return sound;
  }
  sound->buffer_ = AudioBuffer::fromStream(file);
  // Samples refused to the script that asked play as silence.
  sound->lengthMs_ = sound->buffer_ ? sound->buffer_->lengthMs() : 0;
  return sound;
}

runtime::Ref<Sound> Sound::fromAudioBuffer(const runtime::Ref<AudioBuffer>& buffer) {
  if (buffer && !buffer->streamedFrom.empty()) return fromFile(buffer->streamedFrom);
  auto sound = runtime::make<Sound>();
  sound->buffer_ = buffer;
  sound->lengthMs_ = buffer ? buffer->lengthMs() : 0;
  return sound;
}

runtime::Ref<AudioBuffer> Sound::buffer() {
  if (buffer_ || !streamed_) return buffer_;
  auto decoded = AudioBuffer::fromFile(path_, false);  // its damage was told
  // A script is handed the file to stream from, which the game's own readers (the chart
  // editor's waveform) must not be handed later.
  if (decoded && decoded->streamedFrom.empty()) buffer_ = decoded;
  return decoded;
}

void Sound::close() {
  // A decoded-only sound has nothing left to play from once its samples go.
  if (!streamed_) lengthMs_ = 0;
  buffer_.reset();
}

}  // namespace openfl::media

VORTA_REGISTER(openfl::media::Sound, "openfl.media.Sound", runtime::Object) {
  using openfl::media::Sound;
  b.ctor<>()
      .prop("length", &Sound::length)
      .prop("url", [](Sound& s) { return s.path(); })
      .prop("__buffer", [](Sound& s) { return s.buffer(); })
      .method("close", &Sound::close)
      .staticMethod("fromFile", [](const std::string& path) {
        runtime::sys::Sandbox::checkNamedFile(path, "Sound.fromFile");
        return Sound::fromFile(path);
      })
      .staticMethod("fromAudioBuffer", [](lime::media::AudioBuffer* b) {
        return Sound::fromAudioBuffer(runtime::Ref<lime::media::AudioBuffer>(b));
      });
}
