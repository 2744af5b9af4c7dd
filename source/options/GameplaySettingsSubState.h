#pragma once
// The "Gameplay" list: scroll direction, note layout, ghost tapping, the reset key,
// pausing on focus loss, the hit sound's volume and the judgement windows.
#include "options/BaseOptionsMenu.h"

namespace options {

class GameplaySettingsSubState : public BaseOptionsMenu {
  VORTA_CLASS(GameplaySettingsSubState)

  GameplaySettingsSubState();

  void onChangeAutoPause();
  // A sample of the hit sound at the new volume.
  void onChangeHitsoundVolume();
};

}  // namespace options
