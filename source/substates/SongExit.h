#pragma once
// Where a song is left for when the player gives up on it (a pause menu's exit, back on
// the game-over screen): the story menu in story mode, else the free-play screen the
// caller names. A screen missing from this build sends the player to the main menu
// with one trace line, never to nowhere.
#include <string_view>

namespace substates {

class SongExit {
 public:
  static void toMenu(std::string_view freeplayClass);
};

}  // namespace substates
