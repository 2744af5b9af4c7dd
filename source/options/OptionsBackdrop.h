#pragma once
// The ground of the controls menu and the note colour editor: the options picture in
// its tinted variant, under a slowly scrolling checker grid that fades in.
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"

namespace options {

class OptionsBackdrop {
 public:
  // Adds both to the screen; returns the picture, for the screen to tint again.
  static runtime::Ref<flixel::FlxSprite> add(flixel::FlxState& screen, int tint);
};

}  // namespace options
