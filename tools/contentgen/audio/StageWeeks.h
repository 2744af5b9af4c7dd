#pragma once
#include <string>
#include <vector>

#include "common/OutputDir.h"

namespace contentgen::audio {

// The story weeks of the game's own stage songs, in story order, and their week files.
class StageWeeks {
 public:
  struct Song {
    std::string title, icon;
    int color[3];
  };
  struct Week {
    std::string file;           // weeks/<file>.json and storymenu/<file>.png
    std::string titleLines[2];  // the story menu's title picture
    std::string storyName, weekName;
    std::vector<Song> songs;
  };
  static const std::vector<Week>& all();
  // Writes every week file and the week list.
  static void write(const OutputDir& out);
};

}  // namespace contentgen::audio
