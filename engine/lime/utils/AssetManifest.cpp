/*
 * Reads a manifest's JSON into a name, a root and a list of entries. loadFromFile fetches the text
 * and hands it to parse, which returns either a complete manifest or null, never a partly filled
 * one. Only a failed read leaves a trace line here; a text that does not parse gives null
 * silently, and the caller has to report it.
 */
#include "lime/utils/AssetManifest.h"


#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Json.h"
#include "runtime/sys/Sandbox.h"
#include "runtime/Trace.h"
#include "runtime/sys/RegularFile.h"

namespace lime::utils {

namespace {
// A missing field and one that is not a string both give "", so the caller needs just one test for
// either. A numeric id, for instance, counts as no id.
std::string textField(runtime::Anon& record, std::string_view name) {
  const runtime::Dynamic* value = record.find(name);
  return value && value->isString() ? value->toString() : std::string();
}
}  // namespace

runtime::Ref<AssetManifest> AssetManifest::parse(std::string_view text, const std::string& rootPath) {
  runtime::Dynamic data;
  try {
    data = runtime::Json::parse(text);
  } catch (const runtime::JsonError&) {
    return nullptr;
  }
  auto* record = data.as<runtime::Anon>();
  // Each step passes null on when the JSON has another shape, so a top-level array, a missing
  // "assets" and an "assets" that is no array all end in the same null result. The pointers refer
  // into data, which must outlive them.
  const runtime::Dynamic* list = record ? record->find("assets") : nullptr;
  auto* assets = list ? list->as<runtime::ArrayBase>() : nullptr;
  if (!assets) return nullptr;

  auto manifest = runtime::make<AssetManifest>();
  manifest->name = textField(*record, "name");
  const std::string ownRoot = textField(*record, "rootPath");
  manifest->rootPath = ownRoot.empty() ? rootPath : ownRoot;
  for (int i = 0; i < assets->length(); ++i) {
    auto* item = assets->at(i).as<runtime::Anon>();
    // One malformed item rejects the whole manifest, as does an entry without an id below.
    if (!item) return nullptr;
    Entry entry{textField(*item, "id"), textField(*item, "path"), textField(*item, "type"), 0};
    // The size is optional and stays 0 when absent.
    if (const runtime::Dynamic* size = item->find("size")) entry.size = size->toInt();
    if (entry.id.empty()) return nullptr;
    // An entry may leave out its path when the id is the path: {"id": "assets/good/face.png"} is
    // looked for at assets/good/face.png under the root.
    if (entry.path.empty()) entry.path = entry.id;
    manifest->assets.push_back(std::move(entry));
  }
  return manifest;
}

runtime::Ref<AssetManifest> AssetManifest::loadFromFile(const std::string& path, const std::string& rootPath) {
  std::string why;
  std::optional<std::string> text = runtime::sys::RegularFile::read(path, why);
  if (!text) {
    runtime::trace("AssetManifest: cannot read the manifest: " + why);
    return nullptr;
  }
  return parse(*text, rootPath);
}

}  // namespace lime::utils

VORTA_REGISTER(lime::utils::AssetManifest, "lime.utils.AssetManifest", runtime::Object) {
  using lime::utils::AssetManifest;
  b.ctor<>()
      .field("name", &AssetManifest::name)
      .field("rootPath", &AssetManifest::rootPath)
      .staticMethod("parse",
                    [](const std::string& text, const std::string& root) { return AssetManifest::parse(text, root); })
      .staticMethod("loadFromFile", [](const std::string& path, const std::string& root) {
        // The check belongs to the script binding and comes before the read; C++ callers use
        // loadFromFile directly. "parse" opens no file and needs none.
        runtime::sys::Sandbox::checkNamedFile(path, "AssetManifest.loadFromFile");
        return AssetManifest::loadFromFile(path, root);
      });
}
