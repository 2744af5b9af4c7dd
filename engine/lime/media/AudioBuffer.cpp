#include "lime/media/AudioBuffer.h"

#include <algorithm>

#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/Sandbox.h"

#include "lime/media/VorbisStream.h"
#include "runtime/ClassBuilder.h"

namespace lime::media {

runtime::Ref<AudioBuffer> AudioBuffer::fromFile(const std::string& path, bool traceDamage) {
  VorbisStream s;
  if (!s.open(path)) {
    runtime::trace("AudioBuffer: " + s.error());
    return nullptr;
  }
  if (traceDamage && !s.damage().empty()) runtime::trace("AudioBuffer: " + s.damage());
  if (!runtime::WorkBudget::script().empty() && s.sampleRate() > 0 &&
      s.totalFrames() * 1000.0 / s.sampleRate() > kStreamAboveMs) {
    auto buf = runtime::make<AudioBuffer>();
    buf->sampleRate = s.sampleRate();
    buf->channels = s.channels();
    buf->streamedFrom = path;
    buf->streamedFrames = s.totalFrames();
    return buf;
  }
  return fromStream(s);
}

runtime::Ref<AudioBuffer> AudioBuffer::fromStream(VorbisStream& s) {
  auto buf = runtime::make<AudioBuffer>();
  buf->sampleRate = s.sampleRate();
  buf->channels = s.channels();
  const int64_t total = s.totalFrames();
  const auto claim = [&](int64_t frames) {
    if (buf->charge_.claim(static_cast<size_t>(frames) * std::max(1, s.channels()) * sizeof(int16_t), "sound"))
      return true;
    runtime::trace("AudioBuffer: a sound's samples were refused: its script holds too much");
    return false;
  };
  if (total > 0 && !claim(total)) return nullptr;
  buf->samples.reserve(static_cast<size_t>(total) * s.channels());
  // Each read asks for no more than the stream says is left, so the samples fill the room
  // reserved for them: asking past it would double the room, and a sound is kept whole
  // for as long as it is used. A stream longer than it said goes on in chunks, each
  // claimed before it is read.
  constexpr int64_t kChunk = 1 << 16;
  for (;;) {
    const int64_t left = total - buf->frames();
    if (left <= 0 && !claim(kChunk)) return nullptr;
    if (s.read(buf->samples, left > 0 ? std::min<int64_t>(left, kChunk) : kChunk) <= 0) break;
  }
  if (buf->samples.capacity() != buf->samples.size()) buf->samples.shrink_to_fit();
  buf->charge_.reduceTo(buf->samples.capacity() * sizeof(int16_t));
  return buf;
}

}  // namespace lime::media

VORTA_REGISTER(lime::media::AudioBuffer, "lime.media.AudioBuffer", runtime::Object) {
  using lime::media::AudioBuffer;
  b.field("sampleRate", &AudioBuffer::sampleRate)
      .field("channels", &AudioBuffer::channels)
      .field("bitsPerSample", &AudioBuffer::bitsPerSample)
      .staticMethod("fromFile", [](const std::string& path) {
        runtime::sys::Sandbox::checkNamedFile(path, "AudioBuffer.fromFile");
        return AudioBuffer::fromFile(path);
      });
}
