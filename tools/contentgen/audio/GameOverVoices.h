#pragma once
#include <vector>

#include "audio/SoundEffects.h"

namespace contentgen::audio {

// The war stage's game-over taunts: twenty-five short phrases sung by a deep, gruff
// voice, one of which the game-over screen picks at random on that stage.
class GameOverVoices {
 public:
  static constexpr int kCount = 25;
  static const std::vector<SoundEffects::Effect>& all();
};

}  // namespace contentgen::audio
