#pragma once
// The low-level asset access below openfl's registry: the manifest path registered for
// each library, the libraries opened from those manifests, and text read by asset id
// ("library:path" or a plain path, relative to the working folder) through the content
// cache.
#include <optional>
#include <string>
#include <string_view>

#include "lime/app/Future.h"
#include "lime/utils/AssetCache.h"
#include "lime/utils/AssetLibrary.h"
#include "runtime/Ref.h"
#include "runtime/haxe/ds/StringMap.h"

namespace lime::utils {

class Assets {
 public:
  static runtime::Ref<AssetCache> cache;
  // Library name to its manifest file, filled at start-up.
  static runtime::Ref<runtime::haxe::ds::StringMap> libraryPaths;

  // The file an id names: the part after "library:" when there is one.
  static std::string pathOf(std::string_view id);
  static bool exists(std::string_view id);
  // The whole text of the asset, or nothing (with a trace line) when it cannot be read.
  static std::optional<std::string> getText(std::string_view id);

  // The library registered under a name ("default" for an empty one), or null.
  static runtime::Ref<AssetLibrary> getLibrary(std::string_view name);
  static bool hasLibrary(std::string_view name) { return getLibrary(name) != nullptr; }
  // A null library takes the name off the list.
  static void registerLibrary(std::string_view name, const runtime::Ref<AssetLibrary>& library);
  // The library of a name, opened from its manifest and registered when it is not yet,
  // without loading it. The manifest is the path registered for the name (its folder the
  // root); else the name itself, where a ".bundle" folder holds "library.json". The
  // future fails with a message naming the library when that cannot be done.
  static runtime::Ref<app::Future> openLibrary(const std::string& name);
  // openLibrary, then the library loaded.
  static runtime::Ref<app::Future> loadLibrary(const std::string& name);
};

}  // namespace lime::utils
