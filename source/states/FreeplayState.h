#pragma once
// The generic free-play list's class-wide state: the selected entry, the difficulty
// shown last, and the song preview's voice track, which outlives the screen until a
// song or an editor starts.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/sound/FlxSound.h"

namespace states {

class FreeplayState : public backend::MusicBeatState {
  VORTA_CLASS(FreeplayState)

  // Stops and frees the preview's voices, when there are any.
  static void destroyFreeplayVocals();

  static int curSelected;
  static std::string lastDifficultyName;
  static runtime::Ref<flixel::sound::FlxSound> vocals;
};

}  // namespace states
