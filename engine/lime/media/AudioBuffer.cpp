#include "lime/media/AudioBuffer.h"

#include <algorithm>

#include "runtime/Trace.h"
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
  return fromStream(s);
}

runtime::Ref<AudioBuffer> AudioBuffer::fromStream(VorbisStream& s) {
  auto buf = runtime::make<AudioBuffer>();
  buf->sampleRate = s.sampleRate();
  buf->channels = s.channels();
  const int64_t total = s.totalFrames();
  buf->samples.reserve(static_cast<size_t>(total) * s.channels());
  // Each read asks for no more than the stream says is left, so the samples fill the room
  // reserved for them: asking past it would double the room, and a sound is kept whole
  // for as long as it is used. A stream longer than it said goes on in chunks.
  for (;;) {
    const int64_t left = total - buf->frames();
    if (s.read(buf->samples, left > 0 ? std::min<int64_t>(left, 1 << 16) : 1 << 16) <= 0) break;
  }
  if (buf->samples.capacity() != buf->samples.size()) buf->samples.shrink_to_fit();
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
