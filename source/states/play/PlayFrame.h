#pragma once
// The play state's frame: the song clock moved on, the HUD eased, the notes spawned,
// walked and judged, the events fired; and the reactions on each step, beat and section.

namespace states {

class PlayState;

class PlayFrame {
 public:
  static void update(PlayState& p, double elapsed);
  static void stepHit(PlayState& p);
  static void beatHit(PlayState& p);
  static void sectionHit(PlayState& p);
};

}  // namespace states
