#pragma once
// The door into a song (and into the options and editors): the asset folder the last
// loaded chart asked for (else "shared") becomes current, the music stops when asked,
// and the very screen given is handed on to the switch.
#include "backend/MusicBeatState.h"

namespace states {

class LoadingState : public backend::MusicBeatState {
  VORTA_CLASS(LoadingState)

  static runtime::Ref<flixel::FlxState> getNextState(const runtime::Ref<flixel::FlxState>& target,
                                                     bool stopMusic = false);
  static void loadAndSwitchState(const runtime::Ref<flixel::FlxState>& target, bool stopMusic = false);
  // The current chart's instrumental and voices, loaded and cached on the spot.
  static runtime::Dynamic getSongPath();
  static runtime::Dynamic getVocalPath();
};

}  // namespace states
