#pragma once
// The voice on the OpenAL device. Its position is read from the device and
// interpolated between device updates so it advances smoothly every frame.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>

#include "lime/media/AudioSource.h"

namespace lime::media {

class OpenALAudioSource : public AudioSource {
 public:
  // Null when the device has no source left to give.
  static std::unique_ptr<OpenALAudioSource> make();
  ~OpenALAudioSource() override;

  double positionMs() const override;
  double deviceMs() const override;
  bool deviceClockPosition(double& ms, int64_t& clockNs) const override;

 protected:
  void released() override;
  void bufferOpened() override;
  void started() override;
  void paused() override;
  void stopped() override;
  void sought(double ms) override;
  void pitchChanged() override;
  void gainChanged() override;
  void loopingChanged() override;
  void advance(double elapsedMs) override;

 private:
  struct Queued {
    unsigned buffer;
    int64_t startFrame;
    int64_t frames;
  };
  explicit OpenALAudioSource(unsigned source) : source_(source) {}
  void resetDeviceQueue();
  void fillStream();
  int64_t deviceFrame() const;
  // A device offset (frames from the first queued buffer) as a position in the sound.
  double offsetToMs(double offsetFrames) const;
  void markSynced(double ms) const;
  // Play or a seek put the source at this position just now.
  void placed(double ms);

  unsigned source_ = 0;
  unsigned staticBuffer_ = 0;
  std::deque<Queued> queue_;
  bool streamDone_ = false;

  mutable double lastDeviceMs_ = 0;
  mutable double lastReturnedMs_ = 0;
  mutable std::chrono::steady_clock::time_point lastDeviceAt_{};
  // When play or a seek last put the source at a position (the device's clock for that
  // offset is older: the mixer has not been round since).
  std::chrono::steady_clock::time_point placedAt_{};
};

}  // namespace lime::media
