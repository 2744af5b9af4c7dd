#pragma once
// The low-level asset access below openfl's registry: the manifest path registered for
// each library, and text read by asset id ("library:path" or a plain path, relative to
// the working folder) through the content cache.
#include <optional>
#include <string>
#include <string_view>

#include "lime/utils/AssetCache.h"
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
};

}  // namespace lime::utils
