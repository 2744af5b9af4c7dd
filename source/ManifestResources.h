#pragma once
// Where the asset libraries and the game's fonts lie. Start-up calls init once, before
// the window opens: it fixes the root folder, registers the three fonts of
// "assets/fonts/" by their family names, records each library's manifest path and lists
// the libraries still to be loaded.
#include <map>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

class ManifestResources {
 public:
  static runtime::Dynamic rootPath;
  static std::vector<std::string> preloadLibraryNames;
  // Library name to the path of its manifest.
  static std::map<std::string, std::string> libraryPaths;

  // config: an optional record whose "rootPath" replaces "./".
  static void init(const runtime::Dynamic& config = {});
};
