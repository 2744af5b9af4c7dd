#include "lime/media/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lime/media/AudioDevice.h"

namespace lime::media {

namespace {
constexpr int kStreamBuffers = 4;
constexpr int64_t kChunkFrames = 8192;  // ~190 ms at 44.1 kHz per buffer
// Interpolation never runs further ahead of the last device reading than this.
constexpr double kMaxInterpolationMs = 120;

ALenum formatFor(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
}  // namespace

AudioSource::AudioSource() {
  if (AudioDevice::instance().available()) {
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) source_ = 0;
  }
}

AudioSource::~AudioSource() {
  if (source_) {
    alSourceStop(source_);
    resetDeviceQueue();
    alDeleteSources(1, &source_);
  }
  if (staticBuffer_) alDeleteBuffers(1, &staticBuffer_);
}

bool AudioSource::device() const { return source_ != 0; }

void AudioSource::resetDeviceQueue() {
  if (!device()) return;
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);  // detaches every queued buffer
  for (auto& q : queue_) alDeleteBuffers(1, &q.buffer);
  queue_.clear();
}

bool AudioSource::openBuffer(runtime::Ref<AudioBuffer> buffer) {
  stop();
  resetDeviceQueue();
  stream_.reset();
  buffer_ = buffer;
  if (!buffer_ || buffer_->frames() == 0) {
    lengthMs_ = 0;
    return false;
  }
  rate_ = buffer_->sampleRate;
  channels_ = buffer_->channels;
  lengthMs_ = buffer_->lengthMs();
  if (device()) {
    if (staticBuffer_) alDeleteBuffers(1, &staticBuffer_);
    alGenBuffers(1, &staticBuffer_);
    alBufferData(staticBuffer_, formatFor(channels_), buffer_->samples.data(),
                 static_cast<ALsizei>(buffer_->samples.size() * sizeof(int16_t)), rate_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(staticBuffer_));
  }
  return true;
}

bool AudioSource::openStream(const std::string& path) {
  stop();
  resetDeviceQueue();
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
  streamDone_ = false;
  return true;
}

int64_t AudioSource::endFrame() const {
  int64_t total = static_cast<int64_t>(std::llround(lengthMs_ * rate_ / 1000.0));
  if (looping_ && loopEndMs_ > 0) total = std::min<int64_t>(total, std::llround(loopEndMs_ * rate_ / 1000.0));
  return total;
}

void AudioSource::fillStream() {
  if (!stream_ || !device()) return;
  std::vector<int16_t> pcm;
  while (static_cast<int>(queue_.size()) < kStreamBuffers && !streamDone_) {
    int64_t start = stream_->tellFrame();
    int64_t limit = endFrame() - start;
    if (limit <= 0) {
      if (looping_) {
        stream_->seekFrame(std::llround(loopStartMs_ * rate_ / 1000.0));
        continue;
      }
      streamDone_ = true;
      break;
    }
    pcm.clear();
    int64_t got = stream_->read(pcm, std::min(kChunkFrames, limit));
    if (got <= 0) {
      if (looping_ && start > 0) {
        stream_->seekFrame(std::llround(loopStartMs_ * rate_ / 1000.0));
        continue;
      }
      streamDone_ = true;
      break;
    }
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    alBufferData(buf, formatFor(channels_), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate_);
    alSourceQueueBuffers(source_, 1, &buf);
    queue_.push_back({buf, start, got});
  }
}

int64_t AudioSource::deviceFrame() const {
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return static_cast<int64_t>(std::llround(offsetToMs(offset) * rate_ / 1000.0));
}

double AudioSource::offsetToMs(double off) const {
  if (!stream_) return off * 1000.0 / rate_;
  for (const auto& q : queue_) {
    if (off < q.frames) return (q.startFrame + off) * 1000.0 / rate_;
    off -= q.frames;
  }
  return queue_.empty() ? simMs_ : (queue_.back().startFrame + queue_.back().frames) * 1000.0 / rate_;
}

void AudioSource::markSynced(double ms) const {
  lastDeviceMs_ = ms;
  lastDeviceAt_ = std::chrono::steady_clock::now();
}

double AudioSource::deviceMs() const {
  if (!device() || !playing_) return simMs_;
  return deviceFrame() * 1000.0 / rate_;
}

bool AudioSource::deviceClockPosition(double& ms, int64_t& clockNs) const {
  double frames = 0;
  if (!device() || !playing_ || !AudioDevice::instance().offsetWithClock(source_, frames, clockNs)) return false;
  ms = offsetToMs(frames);
  return true;
}

double AudioSource::positionMs() const {
  if (!device() || !playing_) return simMs_;
  double result;
  double frames = 0;
  int64_t clockNs = 0;
  auto& dev = AudioDevice::instance();
  if (dev.offsetWithClock(source_, frames, clockNs)) {
    // The device says where the mixer stood at which moment of its clock: run on from
    // there by the device clock, free of the jitter of when the mixer thread woke. An
    // offset set by play or a seek since holds from that moment, not the older clock's.
    double sinceClock = std::max<int64_t>(0, dev.clockNowNs(clockNs) - clockNs) / 1e6;
    double sincePlaced = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - placedAt_).count();
    double ahead = std::min(sinceClock, sincePlaced) * pitch_;
    result = offsetToMs(frames) + std::min(ahead, kMaxInterpolationMs);
  } else if (double ms = deviceMs(); ms != lastDeviceMs_) {
    markSynced(ms);
    result = ms;
  } else {
    // The device reports in mixing periods: fill the gap with the wall clock.
    auto now = std::chrono::steady_clock::now();
    double ahead = std::chrono::duration<double, std::milli>(now - lastDeviceAt_).count() * pitch_;
    result = lastDeviceMs_ + std::min(ahead, kMaxInterpolationMs);
  }
  // A song clock must not step back because the device was a little slower than the
  // wall clock; only a real jump (loop wrap) goes backwards.
  if (result < lastReturnedMs_ && result > lastReturnedMs_ - kMaxInterpolationMs) result = lastReturnedMs_;
  lastReturnedMs_ = result;
  return result;
}

void AudioSource::play() {
  if (!loaded()) {
    ended_ = true;
    playing_ = false;
    return;
  }
  ended_ = false;
  playing_ = true;
  if (!device()) return;
  if (stream_) {
    if (queue_.empty()) {
      stream_->seekFrame(static_cast<int64_t>(simMs_ * rate_ / 1000.0));
      streamDone_ = false;
      fillStream();
    }
  } else {
    alSourcei(source_, AL_LOOPING, looping_ && loopStartMs_ <= 0 && loopEndMs_ <= 0 ? AL_TRUE : AL_FALSE);
    alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(simMs_ / 1000.0));
  }
  alSourcePlay(source_);
  placedAt_ = std::chrono::steady_clock::now();
  markSynced(simMs_);
  lastReturnedMs_ = simMs_;
}

void AudioSource::pause() {
  if (!playing_) return;
  simMs_ = positionMs();
  playing_ = false;
  if (device()) alSourcePause(source_);
}

void AudioSource::stop() {
  playing_ = false;
  ended_ = false;  // a rewound sound has not ended: its completion was already reported
  simMs_ = 0;
  if (device()) {
    alSourceStop(source_);
    if (stream_) resetDeviceQueue();
  }
}

void AudioSource::seekMs(double ms) {
  ms = std::clamp(ms, 0.0, std::max(0.0, lengthMs_));
  simMs_ = ms;
  ended_ = false;
  if (!device()) return;
  if (stream_) {
    bool was = playing_;
    resetDeviceQueue();
    stream_->seekFrame(static_cast<int64_t>(ms * rate_ / 1000.0));
    streamDone_ = false;
    if (was) {
      fillStream();
      alSourcePlay(source_);
    }
  } else {
    alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(ms / 1000.0));
  }
  placedAt_ = std::chrono::steady_clock::now();
  markSynced(ms);
  lastReturnedMs_ = ms;
}

void AudioSource::setPitch(double pitch) {
  pitch_ = pitch > 0 ? pitch : 1;
  if (device()) alSourcef(source_, AL_PITCH, static_cast<ALfloat>(pitch_));
}

void AudioSource::setGain(double gain) {
  gain_ = std::max(0.0, gain);
  if (device()) alSourcef(source_, AL_GAIN, static_cast<ALfloat>(gain_));
}

void AudioSource::setLooping(bool loop, double loopStartMs, double loopEndMs) {
  loopStartMs = std::max(0.0, loopStartMs);
  if (loop == looping_ && loopStartMs == loopStartMs_ && loopEndMs == loopEndMs_) return;
  looping_ = loop;
  loopStartMs_ = loopStartMs;
  loopEndMs_ = loopEndMs;
  if (device() && !stream_) alSourcei(source_, AL_LOOPING, loop && loopStartMs_ <= 0 && loopEndMs_ <= 0 ? AL_TRUE : AL_FALSE);
}

void AudioSource::update(double elapsedMs) {
  if (!playing_) return;
  if (!device()) {
    simMs_ += elapsedMs * pitch_;
    double end = looping_ && loopEndMs_ > 0 ? std::min(loopEndMs_, lengthMs_) : lengthMs_;
    if (simMs_ >= end) {
      if (looping_ && end > loopStartMs_) {
        simMs_ = loopStartMs_ + std::fmod(simMs_ - end, end - loopStartMs_);
      } else {
        simMs_ = lengthMs_;
        playing_ = false;
        ended_ = true;
      }
    }
    return;
  }
  if (stream_) {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !queue_.empty()) {
      ALuint buf = queue_.front().buffer;
      alSourceUnqueueBuffers(source_, 1, &buf);
      alDeleteBuffers(1, &buf);
      queue_.pop_front();
    }
    fillStream();
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) {
    bool finished = stream_ ? streamDone_ && queue_.size() <= 1 : true;
    if (!finished) {
      alSourcePlay(source_);  // the stream starved (a long frame): carry on
    } else if (looping_ && !stream_) {
      seekMs(loopStartMs_);
      alSourcePlay(source_);
    } else {
      playing_ = false;
      ended_ = true;
      simMs_ = lengthMs_;
      if (stream_) resetDeviceQueue();
    }
  }
}

double AudioSource::amplitude() const {
  if (!buffer_ || buffer_->samples.empty()) return 0;
  int64_t frame = static_cast<int64_t>(positionMs() * rate_ / 1000.0);
  int64_t from = std::max<int64_t>(0, frame - rate_ / 60);
  int64_t to = std::min<int64_t>(buffer_->frames(), frame);
  int peak = 0;
  for (int64_t f = from; f < to; ++f)
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(static_cast<int>(buffer_->samples[f * channels_ + c])));
  return peak / 32768.0;
}

}  // namespace lime::media
