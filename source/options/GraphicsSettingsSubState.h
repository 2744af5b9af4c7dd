#pragma once
// The "Graphics" list: low-quality stages, smoothing, shaders, caching on the graphics
// card and the frame rate. A dancing character shows while "Anti-Aliasing" is
// selected, so the player sees the smoothing change at once.
#include "objects/Character.h"
#include "options/BaseOptionsMenu.h"

namespace options {

class GraphicsSettingsSubState : public BaseOptionsMenu {
  VORTA_CLASS(GraphicsSettingsSubState)

  GraphicsSettingsSubState();

  void changeSelection(int change = 0) override;
  void onChangeAntiAliasing();
  void onChangeFramerate();

  int antialiasingOption = 0;
  runtime::Ref<objects::Character> boyfriend;
};

}  // namespace options
