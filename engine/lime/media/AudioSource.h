#pragma once
// One playing voice: a whole decoded buffer (short sounds) or a file streamed in chunks
// (music). What every voice shares lives here: what is loaded, the flags, the loop
// points and the clock the game reads. How it sounds is the implementation's, chosen
// once by the device: OpenAL when there is one, the clock alone when there is none.
#include <cstdint>
#include <memory>
#include <string>

#include "lime/media/AudioBuffer.h"
#include "lime/media/VorbisStream.h"

namespace lime::media {

class AudioSource {
 public:
  // A voice on the audio device, or one that only keeps time when there is no device.
  static std::unique_ptr<AudioSource> create();

  virtual ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  bool openBuffer(runtime::Ref<AudioBuffer> buffer);
  // Streams the file; false (error() set) when it cannot be opened.
  bool openStream(const std::string& path);
  const std::string& error() const { return error_; }
  bool loaded() const { return lengthMs_ > 0 || stream_ || buffer_; }

  void play();  // from the current position
  void pause();
  void stop();  // and rewind
  bool playing() const { return playing_; }
  // True once the sound played to its end (not looping); cleared by play/seek.
  bool ended() const { return ended_; }

  double lengthMs() const { return lengthMs_; }
  virtual double positionMs() const = 0;
  // The position as the device last reported it (advances in mixing periods).
  virtual double deviceMs() const { return simMs_; }
  // Where the mixer stood (ms into the sound) at a moment of the device clock (ns);
  // false when the device cannot tell. The position benchmark measures against it.
  virtual bool deviceClockPosition(double& ms, int64_t& clockNs) const { return false; }
  void seekMs(double ms);

  void setPitch(double pitch);
  double pitch() const { return pitch_; }
  void setGain(double gain);
  void setLooping(bool loop, double loopStartMs = 0, double loopEndMs = -1);

  // Once a frame: refills stream buffers, notices the end, advances the clock.
  void update(double elapsedMs);

  // Peak level of the last played samples, 0..1 (for amplitude meters).
  double amplitude() const;

 protected:
  AudioSource() = default;

  // What the implementation does after the shared state has changed.
  virtual void released() {}         // before a new sound is opened
  virtual void bufferOpened() {}     // a decoded buffer is loaded
  virtual void started() {}          // play
  virtual void paused() {}           // pause
  virtual void stopped() {}          // stop (rewound)
  virtual void sought(double ms) {}  // seek
  virtual void pitchChanged() {}
  virtual void gainChanged() {}
  virtual void loopingChanged() {}
  virtual void advance(double elapsedMs) = 0;  // update while playing

  // The last frame that plays (the loop end while looping).
  int64_t endFrame() const;
  // Whether the device should loop the whole buffer by itself.
  bool loopsWhole() const { return looping_ && loopStartMs_ <= 0 && loopEndMs_ <= 0; }
  void finish();  // played to its end

  std::unique_ptr<VorbisStream> stream_;
  runtime::Ref<AudioBuffer> buffer_;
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
  // The position while stopped or paused, and the whole clock without a device.
  double simMs_ = 0;
};

}  // namespace lime::media
