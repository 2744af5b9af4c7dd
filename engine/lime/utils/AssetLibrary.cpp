/*
 * Builds a lookup table of ids from a manifest and answers questions about type and path from it
 * without touching the disk. fromManifest normalises the root once, which lets getPath join root
 * and path directly. The same type rule serves both exists and list.
 */
#include "lime/utils/AssetLibrary.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace lime::utils {

runtime::Ref<AssetLibrary> AssetLibrary::fromManifest(const runtime::Ref<AssetManifest>& manifest) {
  if (!manifest) return nullptr;
  auto library = runtime::make<AssetLibrary>();
  library->name = manifest->name;
  library->rootPath = manifest->rootPath;
  // "files" becomes "files/", ready for joining, and "." becomes "./", which getPath leaves out.
  // An empty root stays empty, since a lone slash would turn relative paths into absolute ones.
  if (!library->rootPath.empty() && library->rootPath.back() != '/') library->rootPath += '/';
  // When an id occurs twice in the manifest, the later entry replaces the earlier.
  for (const AssetManifest::Entry& entry : manifest->assets) library->assets_[entry.id] = {entry.path, entry.type};
  return library;
}

bool AssetLibrary::exists(std::string_view id, std::string_view type) const {
  auto it = assets_.find(id);
  if (it == assets_.end()) return false;
  if (type.empty() || it->second.type == type) return true;
  // This works one way only: asking for "MUSIC" does not find an entry of type "SOUND".
  return type == "SOUND" && it->second.type == "MUSIC";
}

std::string AssetLibrary::getPath(std::string_view id) const {
  auto it = assets_.find(id);
  if (it == assets_.end()) return {};
  // "./" adds nothing a path relative to the working folder would not already say.
  return rootPath == "./" ? it->second.path : rootPath + it->second.path;
}

// Ids come out in the map's sorted order, not the manifest's. Asking for "SOUND" lists music too,
// because exists decides.
std::vector<std::string> AssetLibrary::list(std::string_view type) const {
  std::vector<std::string> ids;
  for (const auto& [id, asset] : assets_)
    if (exists(id, type)) ids.push_back(id);
  return ids;
}

runtime::Ref<app::Future> AssetLibrary::load() {
  // Set before the future is made, so whoever receives the library from it sees it ready. Loading
  // again just repeats this and gives a new completed future.
  loaded = true;
  return app::Future::withValue(runtime::Dynamic(runtime::Ref<AssetLibrary>(this)));
}

}  // namespace lime::utils

VORTA_REGISTER(lime::utils::AssetLibrary, "lime.utils.AssetLibrary", runtime::Object) {
  using lime::utils::AssetLibrary;
  using runtime::Dynamic;
  b.ctor<>()
      .readonly("name", &AssetLibrary::name)
      .readonly("loaded", &AssetLibrary::loaded)
      .method(
          "exists", [](AssetLibrary& l, const std::string& id, const std::string& type) { return l.exists(id, type); },
          runtime::arg("id"), runtime::arg("type") = "")
      .method("getPath", [](AssetLibrary& l, const std::string& id) { return l.getPath(id); })
      .method(
          "list", [](AssetLibrary& l, const std::string& type) { return Dynamic(runtime::Array::from(l.list(type))); },
          runtime::arg("type") = "")
      .method("load", [](AssetLibrary& l) { return l.load(); })
      .staticMethod("fromManifest",
                    [](const runtime::Ref<lime::utils::AssetManifest>& m) { return AssetLibrary::fromManifest(m); });
}
