#pragma once
// The list of files an asset library holds, as the game's "manifest/<library>.json"
// files write it: {"name", "rootPath", "assets": [{"id", "path", "type", "size"}]}.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace lime::utils {

class AssetManifest : public runtime::Object {
  VORTA_CLASS(AssetManifest)

  struct Entry {
    std::string id;
    std::string path;
    std::string type;
    int size = 0;
  };

  AssetManifest() = default;

  // Null when the text is no manifest (not JSON, or no list of assets). The manifest's
  // own "rootPath" wins over the one given; both are relative to the working folder.
  static runtime::Ref<AssetManifest> parse(std::string_view text, const std::string& rootPath = {});
  // Null when the file cannot be read or parsed.
  static runtime::Ref<AssetManifest> loadFromFile(const std::string& path, const std::string& rootPath = {});

  std::string name;
  std::string rootPath;
  std::vector<Entry> assets;
};

}  // namespace lime::utils
