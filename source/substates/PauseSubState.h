#pragma once
// The generic pause menu: the song's title, difficulty and death count in the corner, a
// list of rows in the bitmap font, and in charting mode the test actions. The play
// state opens it instead of the game's own menu when its useMurklePause is off.
#include "objects/Alphabet.h"
#include "substates/PauseMenu.h"

namespace substates {

class PauseSubState : public PauseMenu {
  VORTA_CLASS(PauseSubState)

  // The position is the player's on screen; the menu does not use it.
  explicit PauseSubState(double x = 0, double y = 0);

  void regenMenu() override;
  void changeSelection(int change = 0) override;

  // The pause track's music key when not null (scripts may set it).
  static runtime::Dynamic songName;

 protected:
  const char* freeplayClass() const override { return "states.FreeplayState"; }
};

}  // namespace substates
