#pragma once
// Where the asset libraries and the game's fonts lie. Start-up calls init once, before
// the window opens: it fixes the root folder, registers the three fonts of
// "assets/fonts/" by their family names, records each library's manifest path and lists
// the libraries still to be loaded.
#include <string>
#include <vector>

#include "lime/utils/AssetLibrary.h"
#include "runtime/Dynamic.h"

class ManifestResources {
 public:
  static runtime::Dynamic rootPath;
  // Libraries already registered, still to be loaded; then names to open from their
  // manifests (whose paths go into lime::utils::Assets::libraryPaths).
  static std::vector<runtime::Ref<lime::utils::AssetLibrary>> preloadLibraries;
  static std::vector<std::string> preloadLibraryNames;

  // config: an optional record whose "rootPath" replaces "./".
  static void init(const runtime::Dynamic& config = {});
};
