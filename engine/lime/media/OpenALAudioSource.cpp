/*
 * Plays through one OpenAL source: a decoded sound sits in one static buffer, a stream in a short
 * queue that advance() retires from the front and fillStream() tops up at the back. Each queue
 * entry remembers the frame of the sound it starts at, so offsetToMs() can turn a source offset
 * into a position even across a loop wrap. Play and seek record their moment through placed(), and
 * positionMs() runs on from the latest device reading.
 */
#include "lime/media/OpenALAudioSource.h"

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

std::unique_ptr<OpenALAudioSource> OpenALAudioSource::make() {
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return nullptr;
  return std::unique_ptr<OpenALAudioSource>(new OpenALAudioSource(source));
}

OpenALAudioSource::~OpenALAudioSource() {
  alSourceStop(source_);
  resetDeviceQueue();
  // The source goes before the static buffer: OpenAL refuses to delete a buffer still attached to
  // a source.
  alDeleteSources(1, &source_);
  if (staticBuffer_) alDeleteBuffers(1, &staticBuffer_);
}

void OpenALAudioSource::resetDeviceQueue() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);  // detaches every queued buffer
  for (auto& q : queue_) alDeleteBuffers(1, &q.buffer);
  queue_.clear();
}

void OpenALAudioSource::released() {
  resetDeviceQueue();
  streamDone_ = false;
}

void OpenALAudioSource::bufferOpened() {
  // The old buffer can be deleted here because openBuffer() has called released(), which detached
  // it.
  if (staticBuffer_) alDeleteBuffers(1, &staticBuffer_);
  alGenBuffers(1, &staticBuffer_);
  alBufferData(staticBuffer_, formatFor(channels_), buffer_->samples.data(),
               static_cast<ALsizei>(buffer_->samples.size() * sizeof(int16_t)), rate_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(staticBuffer_));
}

void OpenALAudioSource::fillStream() {
  if (!stream_) return;
  std::vector<int16_t> pcm;
  while (static_cast<int>(queue_.size()) < kStreamBuffers && !streamDone_) {
    int64_t start = stream_->tellFrame();
    // A chunk never crosses the loop end: with the end at 66150 and start at 65000 it is cut to
    // 1150 frames, and the next one begins at the loop start. That keeps each queue entry one
    // unbroken run of frames.
    int64_t limit = endFrame() - start;
    if (limit <= 0) {
      if (looping_) {
        stream_->seekFrame(std::llround(loopStartMs_ * rate_ / 1000.0));
        continue;
      }
      // Only decoding is over; the queued chunks still have to play before advance() ends the
      // sound.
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

int64_t OpenALAudioSource::deviceFrame() const {
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return static_cast<int64_t>(std::llround(offsetToMs(offset) * rate_ / 1000.0));
}

// With entries starting at 80008 and 22050, both 8192 frames long, offset 9000 passes the first
// and lands 808 into the second: frame 22858, about 518 ms at 44100 Hz. An offset past the queue
// gives the end of its last entry.
double OpenALAudioSource::offsetToMs(double off) const {
  if (!stream_) return off * 1000.0 / rate_;
  for (const auto& q : queue_) {
    if (off < q.frames) return (q.startFrame + off) * 1000.0 / rate_;
    off -= q.frames;
  }
  return queue_.empty() ? simMs_ : (queue_.back().startFrame + queue_.back().frames) * 1000.0 / rate_;
}

void OpenALAudioSource::markSynced(double ms) const {
  lastDeviceMs_ = ms;
  lastDeviceAt_ = std::chrono::steady_clock::now();
}

void OpenALAudioSource::placed(double ms) {
  placedAt_ = std::chrono::steady_clock::now();
  markSynced(ms);
  // Without this, positionMs() would take a short seek back, say from 1000 to 950, for device
  // jitter and keep returning 1000.
  lastReturnedMs_ = ms;
}

double OpenALAudioSource::deviceMs() const {
  if (!playing_) return simMs_;
  return deviceFrame() * 1000.0 / rate_;
}

bool OpenALAudioSource::deviceClockPosition(double& ms, int64_t& clockNs) const {
  double frames = 0;
  if (!playing_ || !AudioDevice::instance().offsetWithClock(source_, frames, clockNs)) return false;
  ms = offsetToMs(frames);
  return true;
}

// Each call while playing remembers its result for the next: after 1000, a computed 990 is
// returned as 1000, while 500 lies over 120 ms back and passes as a jump.
double OpenALAudioSource::positionMs() const {
  if (!playing_) return simMs_;
  double result;
  double frames = 0;
  int64_t clockNs = 0;
  auto& dev = AudioDevice::instance();
  if (dev.offsetWithClock(source_, frames, clockNs)) {
    // The device says where the mixer stood at which moment of its clock: run on from
    // there by the device clock, free of the jitter of when the mixer thread woke. An
    // offset set by play or a seek since holds from that moment, not the older clock's.
    double sinceClock = std::max<int64_t>(0, dev.clockNowNs(clockNs) - clockNs) / 1e6;
    double sincePlaced =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - placedAt_).count();
    // With a reading 15 ms old and a seek 4 ms ago, 4 ms count, which is 6 ms of sound at pitch
    // 1.5.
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

void OpenALAudioSource::started() {
  if (stream_) {
    // After a pause the queue is still there and simply resumes. It is empty after opening, a stop
    // or a seek while paused, and decoding then starts at simMs_.
    if (queue_.empty()) {
      stream_->seekFrame(static_cast<int64_t>(simMs_ * rate_ / 1000.0));
      streamDone_ = false;
      fillStream();
    }
  } else {
    alSourcei(source_, AL_LOOPING, loopsWhole() ? AL_TRUE : AL_FALSE);
    alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(simMs_ / 1000.0));
  }
  alSourcePlay(source_);
  placed(simMs_);
}

void OpenALAudioSource::paused() { alSourcePause(source_); }

void OpenALAudioSource::stopped() {
  alSourceStop(source_);
  // Queued chunks belong to the old position and must go; a static buffer stays attached for the
  // next play.
  if (stream_) resetDeviceQueue();
}

void OpenALAudioSource::sought(double ms) {
  if (stream_) {
    resetDeviceQueue();
    stream_->seekFrame(static_cast<int64_t>(ms * rate_ / 1000.0));
    streamDone_ = false;
    // Resetting the queue stopped the source, so a playing voice needs a new start. Otherwise the
    // queue stays empty until started() fills it.
    if (playing_) {
      fillStream();
      alSourcePlay(source_);
    }
  } else {
    alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(ms / 1000.0));
  }
  placed(ms);
}

void OpenALAudioSource::pitchChanged() { alSourcef(source_, AL_PITCH, static_cast<ALfloat>(pitch_)); }

void OpenALAudioSource::gainChanged() { alSourcef(source_, AL_GAIN, static_cast<ALfloat>(gain_)); }

void OpenALAudioSource::loopingChanged() {
  // Streams loop by seeking back in fillStream(), so the device flag is left alone for them.
  if (!stream_) alSourcei(source_, AL_LOOPING, loopsWhole() ? AL_TRUE : AL_FALSE);
}

void OpenALAudioSource::advance(double) {
  if (stream_) {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // The source gives buffers back oldest first, the order of queue_. Popping each one keeps the
    // front entry equal to the source's first buffer, from which offsets are counted.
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
  if (state != AL_STOPPED) return;
  // One entry may remain, since the last buffer can run out between the processed count and the
  // state reading.
  bool finished = stream_ ? streamDone_ && queue_.size() <= 1 : true;
  if (!finished) {
    alSourcePlay(source_);  // the stream starved (a long frame): carry on
  } else if (looping_ && !stream_) {
    // Reached for loops the device does not repeat itself, such as one starting at 500 ms. The
    // seek sets the offset but does not restart a static source, hence the play call after it.
    seekMs(loopStartMs_);
    alSourcePlay(source_);
  } else {
    finish();
    // Leaves the queue empty, so that a later play() decodes afresh.
    if (stream_) resetDeviceQueue();
  }
}

}  // namespace lime::media
