#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The game's five asset libraries ("videos", "songs", "shared", "week_assets", "default")
// each list their files in "manifest/<library>.json", which the game registers at start-up.
// A file under "assets/<library>/" belongs to that library; every other file under
// "assets/" belongs to "default". Written last, from the files this run wrote.
class LibraryManifest {
 public:
  static void write(const OutputDir& out);
  // The library a game-folder path belongs to, or "" for a file outside "assets/".
  static std::string libraryOf(const std::string& path);
  // The asset type the game looks the file up by: IMAGE, SOUND, MUSIC, FONT or TEXT.
  static std::string typeOf(const std::string& path);
};

}  // namespace contentgen
