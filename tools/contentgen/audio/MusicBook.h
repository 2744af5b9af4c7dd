#pragma once
#include <string>
#include <vector>

#include "audio/SongSheet.h"

namespace contentgen::audio {

// The music of the menus and overlays: the menu theme, the pause tunes, the game-over
// loop and its ending, the options tracks and the calibration beat. All but the endings
// loop seamlessly.
class MusicBook {
 public:
  struct Track {
    std::string path;  // relative to the game folder
    SongSheet sheet;
  };
  static std::vector<Track> tracks();

  static SongSheet menuTheme();
  static SongSheet breakfast();
  static SongSheet teaTime();
  static SongSheet murklePause();
  static SongSheet gameOver();
  static SongSheet gameOverEnd();
  // The four options tracks share their sections and length, so the options screens can
  // swap between them at the same time position; variant is 1 to 4.
  static SongSheet settings(int variant);
  static SongSheet offsetBeat();
  // The same music for the pixel screens: console squares and stepped noise drums.
  static SongSheet chipVersion(SongSheet sheet);
};

}  // namespace contentgen::audio
