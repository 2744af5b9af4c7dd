#include "lime/media/AudioBuffer.h"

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
  buf->samples.reserve(static_cast<size_t>(s.totalFrames()) * s.channels());
  while (s.read(buf->samples, 1 << 16) > 0) {
  }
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
