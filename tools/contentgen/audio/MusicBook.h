#pragma once
#include <string>
#include <vector>

#include "audio/SongSpec.h"

namespace contentgen::audio {

// The music of the menus and overlays: the menu theme, the pause tunes, the game-over
// loop and its ending, the options tracks and the calibration beat. All but the endings
// loop seamlessly.
class MusicBook {
 public:
  struct Track {
    std::string path;  // relative to the game folder
    SongSpec spec;
  };
  static std::vector<Track> tracks();

  static SongSpec menuTheme();
  static SongSpec breakfast();
  static SongSpec teaTime();
  static SongSpec murklePause();
  static SongSpec gameOver();
  static SongSpec gameOverEnd();
  // The four options tracks share their sections and length, so the options screens can
  // swap between them at the same time position; variant is 1 to 4.
  static SongSpec settings(int variant);
  static SongSpec offsetBeat();
  // The same music for the pixel screens: console squares and stepped noise drums.
  static SongSpec chipVersion(SongSpec spec);
};

}  // namespace contentgen::audio
