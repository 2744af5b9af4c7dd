#pragma once
// Sounds whose volume is set together (the music group, the effects group). The group
// holds its sounds; a sound knows its group only as long as it is in it.
#include "flixel/sound/FlxSound.h"
#include "runtime/TypedArray.h"

namespace flixel::sound {

class FlxSoundGroup : public runtime::Object {
  VORTA_CLASS(FlxSoundGroup)

  explicit FlxSoundGroup(double volume = 1);
  ~FlxSoundGroup() override;

  // False when the sound was already in the group. A sound is in one group at a time.
  bool add(FlxSound* sound);
  bool remove(FlxSound* sound);
  void pause();
  void resume();

  double getVolume() const { return volume_; }
  void setVolume(double v);

  runtime::Ref<runtime::TypedArray<runtime::Ref<FlxSound>>> sounds =
      runtime::make<runtime::TypedArray<runtime::Ref<FlxSound>>>();

 private:
  double volume_ = 1;
};

}  // namespace flixel::sound
