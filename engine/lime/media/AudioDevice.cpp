/*
 * Opens the default OpenAL device and one context on first use and holds them until shutdown. If
 * opening fails, the object keeps its unavailable defaults, and the latency and offset queries
 * answer zero or false. Playback timing takes two steps: offsetWithClock reads a source's position
 * with the device time it belongs to, and clockNowNs turns such a time into an estimate of the
 * device's present time.
 */
#include "lime/media/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>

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
  // The game sends no sound through effects: a voice with no effect sends is smaller,
  // and the library keeps a few hundred voices for the context's life.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* ctx = alcCreateContext(dev, attributes);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    runtime::trace("Audio: the output device has no usable context; sounds run silently");
    return;
  }
  device_ = dev;
  context_ = ctx;
  available_ = true;
  const char* driver = std::getenv("ALSOFT_DRIVERS");
  // With the null driver the device is available and silent at once.
  silent_ = driver && std::strcmp(driver, "null") == 0;
  const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  name_ = n ? n : "";
  // The lookup needs a current context, so it comes last; while the pointer is null,
  // offsetWithClock returns false.
  if (alIsExtensionPresent("AL_SOFT_source_latency")) offsetClockFn_ = alGetProcAddress("alGetSourcei64vSOFT");
}

AudioDevice::~AudioDevice() { shutdown(); }

void AudioDevice::shutdown() {
  // The destructor calls this again after an explicit shutdown, and the second call must release
  // nothing.
  if (!available_) return;
  // A context has to stop being current before it is destroyed, and be destroyed before its device
  // closes.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
  available_ = false;
  silent_ = true;
}

bool AudioDevice::offsetWithClock(unsigned source, double& frames, int64_t& clockNs) const {
  if (!available_ || !offsetClockFn_ || !source) return false;
  ALint64SOFT values[2] = {0, 0};
  reinterpret_cast<LPALGETSOURCEI64VSOFT>(offsetClockFn_)(source, AL_SAMPLE_OFFSET_CLOCK_SOFT, values);
  if (alGetError() != AL_NO_ERROR) return false;
  // Dividing by 2^32 keeps the fraction: a raw 6442450944 is frame 1.5.
  frames = static_cast<double>(values[0]) / 4294967296.0;  // 32.32 fixed point
  clockNs = values[1];
  return true;
}

int64_t AudioDevice::clockNowNs(int64_t observedClockNs) {
  // How fast the offset may rise: 500 parts per million, far above any real drift.
  constexpr double kCreep = 0.0005;
  const int64_t steady =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const int64_t gap = steady - observedClockNs;
  // A smaller gap is taken at once, and the result is then exactly observedClockNs.
  if (!clockKnown_ || gap < clockOffsetNs_) {
    clockOffsetNs_ = gap;
    clockKnown_ = true;
  } else {
    // The rise is capped by the time since the last call: after 10 ms, at most 5000 ns.
    clockOffsetNs_ += std::min<int64_t>(gap - clockOffsetNs_, static_cast<int64_t>((steady - lastSteadyNs_) * kCreep));
  }
  lastSteadyNs_ = steady;
  return steady - clockOffsetNs_;
}

double AudioDevice::latencyMs() const {
  if (!available_) return 0;
  ALCint refresh = 0, freq = 0;
  alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_REFRESH, 1, &refresh);
  alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_FREQUENCY, 1, &freq);
  // The latency is one refresh period: 50 refreshes a second give 20 ms.
  return refresh > 0 ? 1000.0 / refresh : 0;
}

}  // namespace lime::media
