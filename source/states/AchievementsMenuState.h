#pragma once
// A screen with nothing of its own. No screen leads to it; scripts may still make it by
// its dotted name.
#include "backend/MusicBeatState.h"

namespace states {

class AchievementsMenuState : public backend::MusicBeatState {
  VORTA_CLASS(AchievementsMenuState)

  AchievementsMenuState() = default;
};

}  // namespace states
