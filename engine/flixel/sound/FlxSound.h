#pragma once
// A sound the game plays: short effects decoded whole, music and voices streamed. Its
// `time` is the play position in milliseconds, read from the device and interpolated
// between its updates; without a device it runs on the frame clock (update), so song
// logic behaves the same with or without sound output.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flixel/FlxBasic.h"
#include "lime/media/AudioSource.h"
#include "openfl/media/Sound.h"
#include "runtime/Dynamic.h"

namespace flixel::sound {

class FlxSoundGroup;

class FlxSound : public FlxBasic {
  VORTA_CLASS(FlxSound)

  FlxSound();
  ~FlxSound() override;

  // Loads a sound: an openfl.media.Sound or the asset id / path of an OGG file. A
  // missing or corrupt file loads as a silent sound of length 0 that completes at once.
  FlxSound* loadEmbedded(const runtime::Dynamic& sound, bool looped = false, bool autoDestroy = false,
                         const runtime::Dynamic& onComplete = {});
  // A sound a script names by asset id or path must lie where scripts may read; a
  // ScriptError otherwise. Sound objects pass.
  static void checkScriptSound(const runtime::Dynamic& sound, std::string_view action);
  // Streams a file from disk.
  FlxSound* loadStream(const std::string& path, bool looped = false, bool autoDestroy = false,
                       const runtime::Dynamic& onComplete = {});

  // Starts from startTime (ms), or goes on after a pause; a playing sound is left alone
  // unless forceRestart. endTime (ms), when given, ends the sound there.
  FlxSound* play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = {});
  void pause();
  void resume();
  // Stops and rewinds without the completion call.
  void stop();
  FlxSound* fadeIn(double duration = 1, double from = 0, double to = 1, const runtime::Dynamic& onComplete = {});
  FlxSound* fadeOut(double duration = 1, double to = 0, const runtime::Dynamic& onComplete = {});
  bool fading() const { return fade_.active; }
  void cancelFade() { fade_.active = false; }

  void update(double elapsed) override;
  void destroy() override;
  void kill() override;

  // Focus handling: a focus loss pauses what plays and the focus gain resumes only those.
  void onFocusLost();
  void onFocus();

  double getTime() const;
  void setTime(double ms);
  double getLength() const;
  bool getPlaying() const { return source_ && source_->playing(); }
  bool getPaused() const { return paused_; }
  double getVolume() const { return volume_; }
  void setVolume(double v);
  double getPitch() const { return pitch_; }
  void setPitch(double p);
  double getAmplitude() const { return amplitude_; }
  // The volume the device gets: own volume x group volume x master volume (0 when muted).
  double getActualVolume() const;
  FlxSoundGroup* getGroup() const { return group_; }
  void setGroup(FlxSoundGroup* group);
  // Re-applies the actual volume (the master volume or the group's changed).
  void updateTransform();
  openfl::media::Sound* getSound() const { return sound_.get(); }
  // C++ completion callback convenience (wraps it into onComplete).
  void setOnComplete(std::function<void()> fn);

  bool looped = false;
  double loopTime = 0;
  std::optional<double> endTime;
  bool autoDestroy = false;
  // Survives state switches (the music does by default).
  bool persist = false;
  runtime::Dynamic onComplete;
  std::string name;

 private:
  friend class FlxSoundGroup;
  struct Fade {
    bool active = false;
    double from = 0, to = 0, duration = 0, elapsed = 0;
    runtime::Dynamic onComplete;
  };
  void attach(const runtime::Ref<openfl::media::Sound>& sound, bool looped, bool autoDestroy,
              const runtime::Dynamic& onComplete);
  void applyLooping();
  void startAt(double ms);
  // The end was reached: the completion call, then rewind (or destroy when autoDestroy).
  void finished();
  void cleanup(bool destroySound, bool resetPosition = true);
  void stepFade(double elapsed);

  runtime::Ref<openfl::media::Sound> sound_;
  std::unique_ptr<lime::media::AudioSource> source_;
  FlxSoundGroup* group_ = nullptr;  // the group holds the sound, not the other way round
  Fade fade_;
  double volume_ = 1;
  double pitch_ = 1;
  double amplitude_ = 0;
  double lastTime_ = 0;
  bool paused_ = false;
  bool resumeOnFocus_ = false;
};

}  // namespace flixel::sound
