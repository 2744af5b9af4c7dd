#pragma once
// One playing voice: a whole decoded buffer (short sounds) or a file streamed in chunks
// (music). Its position is read from the device and interpolated between device
// updates so it advances smoothly every frame; without a device it follows the game
// clock through update().
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "lime/media/AudioBuffer.h"
#include "lime/media/VorbisStream.h"

namespace lime::media {

class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  bool openBuffer(runtime::Ref<AudioBuffer> buffer);
  // Streams the file; false (error() set) when it cannot be opened.
  bool openStream(const std::string& path);
  const std::string& error() const { return error_; }
  bool loaded() const { return lengthMs_ > 0 || stream_ || buffer_; }

  void play();   // from the current position
  void pause();
  void stop();   // and rewind
  bool playing() const { return playing_; }
  // True once the sound played to its end (not looping); cleared by play/seek.
  bool ended() const { return ended_; }

  double lengthMs() const { return lengthMs_; }
  double positionMs() const;
  // The position as the device last reported it (advances in mixing periods).
  double deviceMs() const;
  // Where the mixer stood (ms into the sound) at a moment of the device clock (ns);
  // false when the device cannot tell. The position benchmark measures against it.
  bool deviceClockPosition(double& ms, int64_t& clockNs) const;
  void seekMs(double ms);

  void setPitch(double pitch);
  double pitch() const { return pitch_; }
  void setGain(double gain);
  void setLooping(bool loop, double loopStartMs = 0, double loopEndMs = -1);

  // Once a frame: refills stream buffers, notices the end, advances the simulated clock.
  void update(double elapsedMs);

  // Peak level of the last played samples, 0..1 (for amplitude meters).
  double amplitude() const;

 private:
  struct Queued {
    unsigned buffer;
    int64_t startFrame;
    int64_t frames;
  };
  bool device() const;
  void resetDeviceQueue();
  void fillStream();
  int64_t deviceFrame() const;
  // A device offset (frames from the first queued buffer) as a position in the sound.
  double offsetToMs(double offsetFrames) const;
  int64_t endFrame() const;
  void markSynced(double ms) const;

  std::unique_ptr<VorbisStream> stream_;
  runtime::Ref<AudioBuffer> buffer_;
  unsigned source_ = 0;
  unsigned staticBuffer_ = 0;
  std::deque<Queued> queue_;
  bool streamDone_ = false;

  int rate_ = 44100;
  int channels_ = 2;
  double lengthMs_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  bool looping_ = false;
  double loopStartMs_ = 0;
  double loopEndMs_ = -1;
  double pitch_ = 1;
  double gain_ = 1;
  std::string error_;

  // Simulated position (no device) or the last position read from the device.
  double simMs_ = 0;
  mutable double lastDeviceMs_ = 0;
  mutable double lastReturnedMs_ = 0;
  mutable std::chrono::steady_clock::time_point lastDeviceAt_{};
  // When play or a seek last put the source at a position (the device's clock for that
  // offset is older: the mixer has not been round since).
  std::chrono::steady_clock::time_point placedAt_{};
};

}  // namespace lime::media
