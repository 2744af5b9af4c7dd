/*
 * Holds the state that both kinds of voice share. Play, seek and the setters change it before
 * calling their hook, so started(), sought() and the like find flags, rate and position already
 * current. Opening a sound stops the voice and releases the old one before loading. While playing,
 * update() passes time to advance(), and finish() marks the end.
 */
#include "lime/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "lime/media/AudioDevice.h"
#include "lime/media/ClockAudioSource.h"
#include "lime/media/OpenALAudioSource.h"

namespace lime::media {

std::unique_ptr<AudioSource> AudioSource::create() {
  if (AudioDevice::instance().available())
    if (auto voice = OpenALAudioSource::make()) return voice;
  // Also reached with a working device when make() returns null, so create() never returns null.
  return std::make_unique<ClockAudioSource>();
}

AudioSource::~AudioSource() = default;

bool AudioSource::openBuffer(runtime::Ref<AudioBuffer> buffer) {
  stop();
  released();
  stream_.reset();
  buffer_ = buffer;
  if (!buffer_ || buffer_->frames() == 0) {
    lengthMs_ = 0;
    return false;
  }
  rate_ = buffer_->sampleRate;
  channels_ = buffer_->channels;
  lengthMs_ = buffer_->lengthMs();
  bufferOpened();
  return true;
}

bool AudioSource::openStream(const std::string& path) {
  stop();
  released();
  buffer_.reset();
  auto s = std::make_unique<VorbisStream>();
  if (!s->open(path)) {
    error_ = s->error();
    stream_.reset();
    lengthMs_ = 0;
    return false;
  }
  rate_ = s->sampleRate();
  channels_ = s->channels();
  lengthMs_ = s->totalFrames() * 1000.0 / rate_;
  stream_ = std::move(s);
  return true;
}

// At 44100 Hz, a 2000 ms sound with a loop end of 1500 ms gives min(88200, 66150) = 66150 while
// looping and 88200 otherwise.
int64_t AudioSource::endFrame() const {
  int64_t total = static_cast<int64_t>(std::llround(lengthMs_ * rate_ / 1000.0));
  if (looping_ && loopEndMs_ > 0) total = std::min<int64_t>(total, std::llround(loopEndMs_ * rate_ / 1000.0));
  return total;
}

void AudioSource::play() {
  if (!loaded()) {
    ended_ = true;
    playing_ = false;
    return;
  }
  ended_ = false;
  playing_ = true;
  started();
}

void AudioSource::pause() {
  if (!playing_) return;
  // Read before playing_ is cleared: the OpenAL voice answers with the old simMs_ once it is not
  // playing.
  simMs_ = positionMs();
  playing_ = false;
  paused();
}

void AudioSource::stop() {
  playing_ = false;
  ended_ = false;  // a rewound sound has not ended: its completion was already reported
  simMs_ = 0;
  stopped();
}

void AudioSource::seekMs(double ms) {
  ms = std::clamp(ms, 0.0, std::max(0.0, lengthMs_));
  simMs_ = ms;
  ended_ = false;
  sought(ms);
}

void AudioSource::setPitch(double pitch) {
  pitch_ = pitch > 0 ? pitch : 1;
  pitchChanged();
}

void AudioSource::setGain(double gain) {
  gain_ = std::max(0.0, gain);
  gainChanged();
}

void AudioSource::setLooping(bool loop, double loopStartMs, double loopEndMs) {
  loopStartMs = std::max(0.0, loopStartMs);
  if (loop == looping_ && loopStartMs == loopStartMs_ && loopEndMs == loopEndMs_) return;
  looping_ = loop;
  loopStartMs_ = loopStartMs;
  loopEndMs_ = loopEndMs;
  loopingChanged();
}

void AudioSource::update(double elapsedMs) {
  if (playing_) advance(elapsedMs);
}

void AudioSource::finish() {
  playing_ = false;
  ended_ = true;
  simMs_ = lengthMs_;
}

// Scans the last 60th of a second, 735 frames at 44100 Hz, in the decoded buffer; a stream has
// none and gives 0. A peak of 16384 gives 0.5.
double AudioSource::amplitude() const {
  if (!buffer_ || buffer_->samples.empty()) return 0;
  int64_t frame = static_cast<int64_t>(positionMs() * rate_ / 1000.0);
  int64_t from = std::max<int64_t>(0, frame - rate_ / 60);
  int64_t to = std::min<int64_t>(buffer_->frames(), frame);
  int peak = 0;
  for (int64_t f = from; f < to; ++f)
    for (int c = 0; c < channels_; ++c)
      peak = std::max(peak, std::abs(static_cast<int>(buffer_->samples[f * channels_ + c])));
  return peak / 32768.0;
}

}  // namespace lime::media
