#pragma once
#include <string>
#include <vector>

#include "audio/SongSpec.h"

namespace contentgen::audio {

// The revel mod's two songs, written out as sections, grooves and melodies.
class SongBook {
 public:
  struct Entry {
    std::string folder;  // file form of the title: songs/<folder>/, data/<folder>/
    SongSpec spec;
  };
  static SongSpec gribbleJig();
  static SongSpec plushmire();
  static std::vector<Entry> songs();
};

}  // namespace contentgen::audio
