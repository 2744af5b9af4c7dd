#pragma once
// The play state's camera: aimed at the side of the section or a character, and the
// tutorial's zoom that eases when the focus changes side.

#include "runtime/Dynamic.h"

namespace states {

class PlayState;

class PlayCamera {
 public:
  static void moveCameraSection(PlayState& p, const runtime::Dynamic& sectionIndex);
  static void moveCamera(PlayState& p, bool isDad);
  // In the tutorial the camera eases to this zoom when the focus changes side.
  static void tweenTutorialZoom(PlayState& p, double zoom);
};

}  // namespace states
