#pragma once
// Turns the relative name of an asset into the path or asset id it is read from: the
// current mod, the global mods, the current week level, the shared library, then the
// game's own assets. Nothing is cached; every call repeats its existence tests.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class Paths {
 public:
  using Optional = std::optional<std::string_view>;

  static constexpr const char* SOUND_EXT = "ogg";
  static constexpr const char* VIDEO_EXT = "mp4";

  // The current week level, always lower case; none until something sets it.
  static std::optional<std::string> currentLevel;

  // The asset registry's existence test (an id and a kind; an empty kind matches any)
  // and its text read. Until the engine's registry installs its own, ids map to the
  // files below the working folder ("shared:assets/shared/x" is "assets/shared/x").
  static std::function<bool(std::string_view id, std::string_view kind)> assetExists;
  static std::function<std::optional<std::string>(std::string_view id)> assetText;

  static void setCurrentLevel(std::string_view name);
  static std::string getPath(std::string_view file, std::string_view kind = "TEXT", Optional library = {},
                             bool modsAllowed = false);
  static std::string getLibraryPath(std::string_view file, Optional library = {});
  static std::string getLibraryPathForce(std::string_view file, std::string_view library, Optional level = {});
  static std::string getPreloadPath(std::string_view file);
  static std::string txt(std::string_view key, Optional library = {});
  static std::string xml(std::string_view key, Optional library = {});
  static std::string json(std::string_view key, Optional library = {});
  static std::string shaderFragment(std::string_view key, Optional library = {});
  static std::string shaderVertex(std::string_view key, Optional library = {});
  static std::string lua(std::string_view key, Optional library = {});
  static std::string video(std::string_view key);
  static std::string font(std::string_view key);
  static std::optional<std::string> getTextFromFile(std::string_view key, bool ignoreMods = false);
  static bool fileExists(std::string_view key, std::string_view kind = {}, bool ignoreMods = false,
                         Optional library = {});
  static std::string formatToSongPath(std::string_view name);
  static std::string mods(std::string_view key);
  static std::string modsFont(std::string_view key);
  static std::string modsJson(std::string_view key);
  static std::string modsVideo(std::string_view key);
  static std::string modsSounds(std::string_view folder, std::string_view key);
  static std::string modsImages(std::string_view key);
  static std::string modsXml(std::string_view key);
  static std::string modsTxt(std::string_view key);
  static std::string modFolders(std::string_view key);

  // The default registry mapping: the file an asset id names.
  static std::string fileOfAssetId(std::string_view id);
};

}  // namespace backend
