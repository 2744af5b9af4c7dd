#pragma once
#include <vector>

#include "audio/MusicBook.h"
#include "audio/SoundEffects.h"

namespace contentgen::audio {

// The sound of the built-in intros: the war captain's voice lines and the player's beep,
// the spirit's scream of the evil school, and the two tracks under them (the war intros'
// march and the evil school's eerie loop).
class CutsceneAudio {
 public:
  static std::vector<MusicBook::Track> tracks();
  static const std::vector<SoundEffects::Effect>& effects();
};

}  // namespace contentgen::audio
