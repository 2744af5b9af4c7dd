#pragma once
// The audio output. Opened once on first use; when no device opens (no sound card, the
// headless backend) every source runs on its own clock instead, so songs still play.
#include <string>

namespace lime::media {

class AudioDevice {
 public:
  static AudioDevice& instance();
  bool available() const { return available_; }
  const std::string& deviceName() const { return name_; }
  // Output latency reported by the device, in milliseconds (0 when unknown).
  double latencyMs() const;
  void shutdown();

 private:
  AudioDevice();
  ~AudioDevice();
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  bool available_ = false;
  std::string name_;
};

}  // namespace lime::media
