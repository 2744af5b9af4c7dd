#pragma once
// Asked once per run while the save has no answer: accept turns flashing lights off and
// saves the settings, back leaves them and saves nothing; either way a new title screen
// follows, with no transition wipe in or out.
#include "backend/MusicBeatState.h"
#include "flixel/text/FlxText.h"

namespace states {

class FlashingState : public backend::MusicBeatState {
  VORTA_CLASS(FlashingState)

  FlashingState() = default;

  void create() override;
  void update(double elapsed) override;

  static const char* const warning;
  static bool leftState;
  runtime::Ref<flixel::text::FlxText> warnText;
};

}  // namespace states
