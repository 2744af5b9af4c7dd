#pragma once
// The audio output. Opened once on first use; when no device opens (no sound card, the
// headless backend) every source runs on its own clock instead, so songs still play.
#include <cstdint>
#include <string>

namespace lime::media {

class AudioDevice {
 public:
  static AudioDevice& instance();
  bool available() const { return available_; }
  // No sound is to be heard: no device, or the null driver the game was told to use.
  // Other outputs (video sound) then look for no device either.
  bool silent() const { return silent_; }
  const std::string& deviceName() const { return name_; }
  // Output latency reported by the device, in milliseconds (0 when unknown).
  double latencyMs() const;
  void shutdown();

  // The source's play offset in sample frames (with its fraction) and the device-clock
  // time, in nanoseconds, at which the mixer stood there. False when the device cannot
  // tell the clock time (then only the plain offset is known).
  bool offsetWithClock(unsigned source, double& frames, int64_t& clockNs) const;
  // The device clock now. The mixer reports its clock only once per mixing period, so
  // the smallest gap seen between the steady clock and a reported device time (one read
  // just after a period) is the offset between the two clocks; it may creep up slowly,
  // so a device whose crystal runs a little slow is followed.
  int64_t clockNowNs(int64_t observedClockNs);

 private:
  AudioDevice();
  ~AudioDevice();
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  bool available_ = false;
  bool silent_ = true;
  std::string name_;
  void* offsetClockFn_ = nullptr;  // alGetSourcei64vSOFT, when the device has it
  bool clockKnown_ = false;
  int64_t clockOffsetNs_ = 0;  // steady time minus device time
  int64_t lastSteadyNs_ = 0;
};

}  // namespace lime::media
