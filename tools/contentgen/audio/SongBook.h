#pragma once
#include <string>
#include <vector>

#include "audio/SongSheet.h"

namespace contentgen::audio {

// The revel mod's two songs, written out as sections, grooves and melodies.
class SongBook {
 public:
  struct Entry {
    std::string folder;  // file form of the title: songs/<folder>/, data/<folder>/
    SongSheet sheet;
  };
  static SongSheet gribbleJig();
  static SongSheet plushmire();
  static std::vector<Entry> songs();
};

}  // namespace contentgen::audio
