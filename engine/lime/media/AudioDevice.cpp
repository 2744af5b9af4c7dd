#include "lime/media/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "runtime/Trace.h"
#include <cstdlib>
#include <cstring>

namespace lime::media {

AudioDevice& AudioDevice::instance() {
  static AudioDevice device;
  return device;
}

AudioDevice::AudioDevice() {
  const char* backend = std::getenv("VORTA_BACKEND");
  if (backend && std::strcmp(backend, "headless") == 0) return;  // tests run on the simulated clock
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    runtime::trace("Audio: no output device could be opened; sounds run silently on the game clock");
    return;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    runtime::trace("Audio: the output device has no usable context; sounds run silently");
    return;
  }
  device_ = dev;
  context_ = ctx;
  available_ = true;
  const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  name_ = n ? n : "";
}

AudioDevice::~AudioDevice() { shutdown(); }

void AudioDevice::shutdown() {
  if (!available_) return;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
  available_ = false;
}

double AudioDevice::latencyMs() const {
  if (!available_) return 0;
  ALCint refresh = 0, freq = 0;
  alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_REFRESH, 1, &refresh);
  alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_FREQUENCY, 1, &freq);
  return refresh > 0 ? 1000.0 / refresh : 0;
}

}  // namespace lime::media
