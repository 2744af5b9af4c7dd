#pragma once
// The player's keys on the play state: key events mapped to lanes and judged at their own
// moment, presses hitting the nearest notes of a lane, held keys hitting hold pieces.

namespace states {

class PlayState;

class PlayInput {
 public:
  static void onKeyPress(PlayState& p, int keyCode, double timestamp);
  static void onKeyRelease(PlayState& p, int keyCode);
  static void keyPressed(PlayState& p, int lane);
  static void keyReleased(PlayState& p, int lane);
  static void keysCheck(PlayState& p);
  static bool laneBlocked(const PlayState& p, int lane);
};

}  // namespace states
