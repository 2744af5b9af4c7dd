#pragma once
// FlxG.sound: the music, the list of managed sounds, the master volume and mute with
// their keys, focus pausing, and the clean-up of non-persistent sounds on a state switch.
#include <vector>

#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/sound/FlxSoundGroup.h"
#include "runtime/TypedArray.h"

namespace flixel::system::frontEnds {

class SoundFrontEnd : public runtime::Object {
  VORTA_CLASS(SoundFrontEnd)

  using FlxSound = sound::FlxSound;
  using FlxSoundGroup = sound::FlxSoundGroup;

  SoundFrontEnd();

  // Connects the front end to the game loop (update, state switch, focus); FlxG does it
  // once for its own front end.
  void installHooks();

  // A sound in the managed list, loaded from a Sound or an asset id; null (with a trace
  // line) when neither is given.
  FlxSound* load(const runtime::Dynamic& embeddedSound, double volume = 1, bool looped = false,
                 FlxSoundGroup* group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                 const runtime::Dynamic& onComplete = {});
  FlxSound* play(const runtime::Dynamic& embeddedSound, double volume = 1, bool looped = false,
                 FlxSoundGroup* group = nullptr, bool autoDestroy = true, const runtime::Dynamic& onComplete = {});
  // Replaces the current music (the same music object is reused) and plays it.
  void playMusic(const runtime::Dynamic& embeddedMusic, double volume = 1, bool looped = true,
                 FlxSoundGroup* group = nullptr);

  void pause();
  void resume();
  void onFocusLost();
  void onFocus();
  // Destroys the music and the listed sounds that do not persist (all with force).
  void destroy(bool forceDestroy = false);
  void update(double elapsed);

  double getVolume() const { return volume_; }
  void setVolume(double v);
  bool getMuted() const { return muted; }
  void setMuted(bool m);
  void toggleMuted() { setMuted(!muted); }
  void changeVolume(double amount);
  // Key releases (Flash key codes) seen since the last update; the volume keys act on them.
  void keyReleased(int keyCode) { released_.push_back(keyCode); }

  runtime::Ref<FlxSound> music;
  runtime::Ref<group::FlxTypedGroup<FlxSound>> list = runtime::make<group::FlxTypedGroup<FlxSound>>();
  runtime::Ref<FlxSoundGroup> defaultMusicGroup = runtime::make<FlxSoundGroup>();
  runtime::Ref<FlxSoundGroup> defaultSoundGroup = runtime::make<FlxSoundGroup>();
  using KeyList = runtime::TypedArray<int>;
  runtime::Ref<KeyList> volumeUpKeys = runtime::make<KeyList>();
  runtime::Ref<KeyList> volumeDownKeys = runtime::make<KeyList>();
  runtime::Ref<KeyList> muteKeys = runtime::make<KeyList>();
  bool muted = false;
  bool soundTrayEnabled = true;

 private:
  // The volume keys are read from the stage's key-up events (hooked on first update).
  void listenForKeys();
  bool anyReleased(const KeyList& keys) const;
  void forEachSound(const std::function<void(FlxSound*)>& fn);
  void updateVolumes();

  double volume_ = 1;
  std::vector<int> released_;
  bool listening_ = false;
};

}  // namespace flixel::system::frontEnds
