#pragma once
// The base of every overlay (pause menus, prompts, the transition wipe). It keeps its
// own step, beat and section count, started from 0 when the overlay is made, and adds
// its frame time to the screen timer unless it runs alongside its screen.
#include "backend/BeatClock.h"
#include "backend/Controls.h"
#include "flixel/FlxSubState.h"

namespace backend {

class MusicBeatSubstate : public flixel::FlxSubState, public BeatClock {
  VORTA_CLASS(MusicBeatSubstate)

  MusicBeatSubstate() = default;

  void update(double elapsed) override;

  // stepHit raises beatHit on whole beats; the other hooks are for overlays to fill.
  void stepHit() override;
  void beatHit() override {}
  void sectionHit() override {}

  Controls* get_controls() const { return Controls::instance.get(); }

  // Free for overlays and scripts; the base never changes them.
  double lastBeat = 0;
  double lastStep = 0;
};

}  // namespace backend
