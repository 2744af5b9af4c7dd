#pragma once
// A named set of game files built from its manifest: which ids it holds, of which type,
// and where each file lies. The files themselves are read when they are first asked for,
// so loading a library only marks it ready.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lime/app/Future.h"
#include "lime/utils/AssetManifest.h"

namespace lime::utils {

class AssetLibrary : public runtime::Object {
  VORTA_CLASS(AssetLibrary)

  AssetLibrary() = default;
  // Null for a null manifest.
  static runtime::Ref<AssetLibrary> fromManifest(const runtime::Ref<AssetManifest>& manifest);

  // An empty type matches any; "SOUND" also finds music, which is a streamed sound.
  bool exists(std::string_view id, std::string_view type = {}) const;
  // The file of an id under the library's root, or "" when the library has no such id.
  std::string getPath(std::string_view id) const;
  std::vector<std::string> list(std::string_view type = {}) const;
  // Complete at once with the library itself.
  runtime::Ref<app::Future> load();

  std::string name;
  std::string rootPath;
  bool loaded = false;

 private:
  struct Asset {
    std::string path;
    std::string type;
  };
  std::map<std::string, Asset, std::less<>> assets_;
};

}  // namespace lime::utils
