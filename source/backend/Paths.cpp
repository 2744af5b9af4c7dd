#include "backend/Paths.h"

#include <algorithm>

#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "runtime/ClassBuilder.h"

namespace backend {

std::optional<std::string> Paths::currentLevel;

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view kindOfFile(std::string_view file) {
  size_t dot = file.rfind('.');
  std::string ext = dot == std::string_view::npos ? std::string() : lower(file.substr(dot + 1));
  if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp") return "IMAGE";
  if (ext == "ogg" || ext == "wav" || ext == "mp3") return "SOUND";
  if (ext == "ttf" || ext == "otf") return "FONT";
  return "TEXT";
}

bool kindMatches(std::string_view wanted, std::string_view actual) {
  if (wanted.empty() || wanted == "BINARY" || wanted == actual) return true;
  return wanted == "MUSIC" && actual == "SOUND";
}

bool existsOnDisk(const std::string& path) { return SafePath::isSafe(path) && GameFiles::exists(path); }

// Every name that goes into a path is checked; a refused one resolves to "" (which
// exists nowhere) after a trace line.
bool safe(std::string_view part) { return SafePath::check(part, "asset"); }
bool safeLibrary(Paths::Optional part) { return !part || safe(*part); }

}  // namespace

std::function<bool(std::string_view, std::string_view)> Paths::assetExists = [](std::string_view id,
                                                                                std::string_view kind) {
  std::string file = fileOfAssetId(id);
  return existsOnDisk(file) && !GameFiles::isDirectory(file) && kindMatches(kind, kindOfFile(file));
};

std::function<std::optional<std::string>(std::string_view)> Paths::assetText =
    [](std::string_view id) -> std::optional<std::string> {
  std::string file = fileOfAssetId(id);
  if (!existsOnDisk(file)) return std::nullopt;
  return GameFiles::readText(file);
};

std::string Paths::fileOfAssetId(std::string_view id) {
  size_t colon = id.find(':');
  return std::string(colon == std::string_view::npos ? id : id.substr(colon + 1));
}

void Paths::setCurrentLevel(std::string_view name) {
  if (!SafePath::check(name, "asset level")) return;
  currentLevel = lower(name);
}

std::string Paths::getPath(std::string_view file, std::string_view kind, Optional library, bool modsAllowed) {
  if (!safe(file) || !safeLibrary(library)) return {};
  if (kind.empty()) kind = "TEXT";
  if (modsAllowed) {
    std::string modded = modFolders(file);
    if (existsOnDisk(modded)) return modded;
  }
  if (library) return getLibraryPath(file, library);
  if (currentLevel && safe(*currentLevel)) {
    if (*currentLevel != "shared") {
      std::string id = getLibraryPathForce(file, "week_assets", *currentLevel);
      if (assetExists(id, kind)) return id;
    }
    std::string id = getLibraryPathForce(file, "shared");
    if (assetExists(id, kind)) return id;
  }
  return getPreloadPath(file);
}

std::string Paths::getLibraryPath(std::string_view file, Optional library) {
  std::string_view lib = library ? *library : "preload";
  if (lib == "preload" || lib == "default") return getPreloadPath(file);
  return getLibraryPathForce(file, lib);
}

std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library, Optional level) {
  std::string_view folder = level ? *level : library;
  if (!safe(file) || !safeLibrary(library) || !safe(folder)) return {};
  return std::string(library) + ":assets/" + std::string(folder) + "/" + std::string(file);
}

std::string Paths::getPreloadPath(std::string_view file) {
  if (!safe(file)) return {};
  return "assets/" + std::string(file);
}

std::string Paths::txt(std::string_view key, Optional library) {
  return getPath("data/" + std::string(key) + ".txt", "TEXT", library);
}
std::string Paths::xml(std::string_view key, Optional library) {
  return getPath("data/" + std::string(key) + ".xml", "TEXT", library);
}
std::string Paths::json(std::string_view key, Optional library) {
  return getPath("data/" + std::string(key) + ".json", "TEXT", library);
}
std::string Paths::shaderFragment(std::string_view key, Optional library) {
  return getPath("shaders/" + std::string(key) + ".frag", "TEXT", library);
}
std::string Paths::shaderVertex(std::string_view key, Optional library) {
  return getPath("shaders/" + std::string(key) + ".vert", "TEXT", library);
}
std::string Paths::lua(std::string_view key, Optional library) {
  return getPath(std::string(key) + ".lua", "TEXT", library);
}

std::string Paths::video(std::string_view key) {
  std::string file = modsVideo(key);
  if (existsOnDisk(file)) return file;
  return getPreloadPath("videos/" + std::string(key) + "." + VIDEO_EXT);
}

std::string Paths::font(std::string_view key) {
  std::string file = modsFont(key);
  if (existsOnDisk(file)) return file;
  return getPreloadPath("fonts/" + std::string(key));
}

std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool ignoreMods) {
  if (!safe(key)) return std::nullopt;
  if (!ignoreMods) {
    std::string modded = modFolders(key);
    if (existsOnDisk(modded)) return GameFiles::readText(modded);
  }
  std::string plain = getPreloadPath(key);
  if (existsOnDisk(plain)) return GameFiles::readText(plain);
  std::string id = getPath(key, "TEXT");
  if (assetExists(id, "TEXT")) return assetText(id);
  return std::nullopt;
}

bool Paths::fileExists(std::string_view key, std::string_view kind, bool ignoreMods, Optional library) {
  if (!safe(key) || !safeLibrary(library)) return false;
  if (!ignoreMods) {
    std::string k(key);
    for (const std::string& name : Mods::globalModNames())
      if (existsOnDisk("mods/" + name + "/" + k)) return true;
    if (existsOnDisk("mods/" + Mods::currentModDirectory + "/" + k) || existsOnDisk("mods/" + k)) return true;
  }
  return assetExists(getPath(key, kind, library), "");
}

std::string Paths::formatToSongPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), ' ', '-');
  size_t hyphen = path.find_first_of("~&\\;:<>#");
  if (hyphen != std::string::npos) path[hyphen] = '-';
  size_t removed = path.find_first_of(".,'\"%?!");
  if (removed != std::string::npos) path.erase(removed, 1);
  return lower(path);
}

std::string Paths::mods(std::string_view key) {
  if (!safe(key)) return {};
  return "mods/" + std::string(key);
}
std::string Paths::modsFont(std::string_view key) { return modFolders("fonts/" + std::string(key)); }
std::string Paths::modsJson(std::string_view key) { return modFolders("data/" + std::string(key) + ".json"); }
std::string Paths::modsVideo(std::string_view key) {
  return modFolders("videos/" + std::string(key) + "." + VIDEO_EXT);
}
std::string Paths::modsSounds(std::string_view folder, std::string_view key) {
  return modFolders(std::string(folder) + "/" + std::string(key) + "." + SOUND_EXT);
}
std::string Paths::modsImages(std::string_view key) { return modFolders("images/" + std::string(key) + ".png"); }
std::string Paths::modsXml(std::string_view key) { return modFolders("images/" + std::string(key) + ".xml"); }
std::string Paths::modsTxt(std::string_view key) { return modFolders("images/" + std::string(key) + ".txt"); }

std::string Paths::modFolders(std::string_view key) {
  if (!safe(key)) return {};
  std::string k(key);
  const std::string& current = Mods::currentModDirectory;
  if (!current.empty() && SafePath::check(current, "current mod")) {
    std::string file = "mods/" + current + "/" + k;
    if (existsOnDisk(file)) return file;
  }
  for (const std::string& name : Mods::globalModNames()) {
    if (!SafePath::check(name, "global mod")) continue;
    std::string file = "mods/" + name + "/" + k;
    if (existsOnDisk(file)) return file;
  }
  return "mods/" + k;
}

}  // namespace backend

namespace {

using runtime::Args;
using runtime::Dynamic;
using runtime::detail::argAt;

// Script calls pass optional texts as null; this keeps the text alive for the view.
struct OptionalArg {
  explicit OptionalArg(const Dynamic& v) : has(!v.isNull()), text(has ? v.toString() : std::string()) {}
  backend::Paths::Optional view() const { return has ? backend::Paths::Optional(text) : std::nullopt; }
  bool has;
  std::string text;
};

std::string str(Args a, size_t i) {
  const Dynamic& v = argAt(a, i);
  return v.isNull() ? std::string() : v.toString();
}

// The accessors of the form (key, library?) -> path.
template <std::string (*Fn)(std::string_view, backend::Paths::Optional)>
Dynamic keyAndLibrary(Args a) {
  OptionalArg library(argAt(a, 1));
  return Dynamic(Fn(str(a, 0), library.view()));
}

}  // namespace

VORTA_REGISTER_STATIC(backend::Paths, "backend.Paths") {
  using backend::Paths;
  b.staticProp(
       "currentLevel", []() { return backend::Records::optionalText(Paths::currentLevel); },
       [](Dynamic v) { Paths::currentLevel = backend::Records::optionalText(v); })
      .staticMethod("setCurrentLevel", [](std::string name) { Paths::setCurrentLevel(name); })
      .staticMethod("getPath",
                    [](Args a) -> Dynamic {
                      OptionalArg library(argAt(a, 2));
                      std::string kind = argAt(a, 1).isNull() ? "TEXT" : str(a, 1);
                      return Dynamic(Paths::getPath(str(a, 0), kind, library.view(), argAt(a, 3).truthy()));
                    })
      .staticMethod("getLibraryPath", &keyAndLibrary<&Paths::getLibraryPath>)
      .staticMethod("getLibraryPathForce",
                    [](Args a) -> Dynamic {
                      OptionalArg level(argAt(a, 2));
                      return Dynamic(Paths::getLibraryPathForce(str(a, 0), str(a, 1), level.view()));
                    })
      .staticMethod("getPreloadPath", [](std::string file) { return Paths::getPreloadPath(file); })
      .staticMethod("txt", &keyAndLibrary<&Paths::txt>)
      .staticMethod("xml", &keyAndLibrary<&Paths::xml>)
      .staticMethod("json", &keyAndLibrary<&Paths::json>)
      .staticMethod("shaderFragment", &keyAndLibrary<&Paths::shaderFragment>)
      .staticMethod("shaderVertex", &keyAndLibrary<&Paths::shaderVertex>)
      .staticMethod("lua", &keyAndLibrary<&Paths::lua>)
      .staticMethod("video", [](std::string key) { return Paths::video(key); })
      .staticMethod("getTextFromFile",
                    [](Args a) -> Dynamic {
                      auto text = Paths::getTextFromFile(str(a, 0), argAt(a, 1).truthy());
                      return text ? Dynamic(*text) : Dynamic();
                    })
      .staticMethod("font", [](std::string key) { return Paths::font(key); })
      .staticMethod("fileExists",
                    [](Args a) -> Dynamic {
                      OptionalArg library(argAt(a, 3));
                      return Dynamic(Paths::fileExists(str(a, 0), str(a, 1), argAt(a, 2).truthy(), library.view()));
                    })
      .staticMethod("formatToSongPath", [](std::string name) { return Paths::formatToSongPath(name); })
      .staticMethod("mods", [](std::string key) { return Paths::mods(key); })
      .staticMethod("modsFont", [](std::string key) { return Paths::modsFont(key); })
      .staticMethod("modsJson", [](std::string key) { return Paths::modsJson(key); })
      .staticMethod("modsVideo", [](std::string key) { return Paths::modsVideo(key); })
      .staticMethod("modsSounds", [](std::string folder, std::string key) { return Paths::modsSounds(folder, key); })
      .staticMethod("modsImages", [](std::string key) { return Paths::modsImages(key); })
      .staticMethod("modsXml", [](std::string key) { return Paths::modsXml(key); })
      .staticMethod("modsTxt", [](std::string key) { return Paths::modsTxt(key); })
      .staticMethod("modFolders", [](std::string key) { return Paths::modFolders(key); });
}
