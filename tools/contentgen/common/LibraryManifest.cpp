/*
 * Sorts the files remembered by an OutputDir into the libraries by path prefix and writes one JSON
 * list for each; a path outside "assets/" matches no library and is left out.
 */
#include "common/LibraryManifest.h"

#include <array>
#include <nlohmann/json.hpp>

namespace contentgen {

namespace {

constexpr std::array<const char*, 5> kLibraries = {"videos", "songs", "shared", "week_assets", "default"};

bool endsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

std::string LibraryManifest::libraryOf(const std::string& path) {
  if (path.rfind("assets/", 0) != 0) return "";
  for (const char* library : kLibraries) {
    // The closing slash makes the whole folder name count: "assets/songs2/a.ogg" does not match
    // "songs" and ends up in "default".
    if (path.rfind(std::string("assets/") + library + "/", 0) == 0) return library;
  }
  return "default";
}

std::string LibraryManifest::typeOf(const std::string& path) {
  if (endsWith(path, ".png")) return "IMAGE";
  if (endsWith(path, ".ttf") || endsWith(path, ".otf")) return "FONT";
  if (endsWith(path, ".ogg")) return path.find("/music/") != std::string::npos ? "MUSIC" : "SOUND";
  return "TEXT";
}

void LibraryManifest::write(const OutputDir& out) {
  // One snapshot serves every pass, so the lists agree with each other. A library without files
  // still gets a list, with an empty "assets" array.
  const auto files = out.written();
  for (const char* library : kLibraries) {
    auto assets = nlohmann::ordered_json::array();
    for (const auto& [path, size] : files) {
      if (libraryOf(path) != library) continue;
      assets.push_back({{"id", path}, {"path", path}, {"type", typeOf(path)}, {"size", size}});
    }
    const nlohmann::ordered_json manifest{{"name", library}, {"rootPath", "./"}, {"assets", assets}};
    out.writeText(std::string("manifest/") + library + ".json", manifest.dump(1, '\t') + "\n");
  }
}

}  // namespace contentgen
