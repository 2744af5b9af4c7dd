#pragma once
// Turns the relative name of an asset into the path or asset id it is read from: the
// current mod, the global mods, the current week level, the shared library, then the
// game's own assets. Resolved paths are never cached; only graphics and sounds are,
// keyed by the path they were loaded from, until a screen that loads much clears them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/haxe/ds/StringMap.h"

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
  // The text of the first file found for the key (mods first unless ignored); nothing,
  // with a line, when it cannot be read. A script's call names itself in `scriptAction`,
  // and the file found is then read through the scripts' path check.
  static std::optional<std::string> getTextFromFile(std::string_view key, bool ignoreMods = false,
                                                    std::string_view scriptAction = {});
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

  // Graphic and sound caches.
  using Map = runtime::haxe::ds::StringMap;
  static runtime::Ref<Map> currentTrackedAssets;               // key -> graphic
  static runtime::Ref<Map> currentTrackedSounds;               // key -> sound
  static runtime::Ref<runtime::ArrayBase> localTrackedAssets;  // keys used since the last clearStoredMemory
  static runtime::Ref<runtime::ArrayBase> dumpExclusions;      // keys no clear ever frees

  // What the caches ask of the engine, one function each, so the caches' rules read apart
  // from the engine's calls. Each defaults to a direct call of the engine class of the
  // same name (BitmapData::fromFile, FlxGraphic::fromBitmapData, FlxG's bitmap cache, ...).
  struct Engine {
    std::function<runtime::Dynamic(const std::string& file)> bitmapFromFile;
    std::function<runtime::Dynamic(const std::string& id)> registryBitmap;
    // Keeps the picture only as a texture; returns the bitmap to use.
    std::function<runtime::Dynamic(const runtime::Dynamic& bitmap)> moveToGpu;
    // Keeps the picture as its file's bytes until it is first drawn or read.
    std::function<void(const runtime::Dynamic& bitmap)> holdFileBytes;
    // A graphic of the bitmap under the key, added to the engine's bitmap cache.
    std::function<runtime::Dynamic(const runtime::Dynamic& bitmap, const std::string& key)> makeGraphic;
    std::function<std::vector<std::string>()> bitmapCacheKeys;
    std::function<runtime::Dynamic(const std::string& key)> bitmapCacheGet;
    std::function<void(const std::string& key)> bitmapCacheRemove;
    std::function<void(const std::string& id)> registryRemoveBitmap;
    std::function<void(const std::string& prefix)> registryClear;
    std::function<void(const std::string& prefix)> lowLevelClear;
    std::function<runtime::Dynamic(const std::string& path)> soundFromFile;
    std::function<runtime::Dynamic(const runtime::Dynamic& graphic, const std::string& frameList)> sparrowFrames;
    std::function<runtime::Dynamic(const runtime::Dynamic& graphic, const std::string& frameList)> packerFrames;
    std::function<int(int min, int max)> randomInt;
    std::function<void(const runtime::Dynamic& sound, double volume)> playSound;
    std::function<void()> collectGarbage;
  };
  static Engine engine;

  static runtime::Dynamic image(std::string_view key, Optional library = {}, bool allowGPU = true);
  static runtime::Dynamic returnSound(std::string_view folder, std::string_view key, Optional library = {});
  static runtime::Dynamic sound(std::string_view key, Optional library = {});
  static runtime::Dynamic soundRandom(std::string_view key, int min, int max, Optional library = {});
  static runtime::Dynamic music(std::string_view key, Optional library = {});
  static runtime::Dynamic inst(std::string_view song);
  static runtime::Dynamic voices(std::string_view song);
  static runtime::Dynamic getSparrowAtlas(std::string_view key, Optional library = {}, bool allowGPU = true);
  static runtime::Dynamic getPackerAtlas(std::string_view key, Optional library = {}, bool allowGPU = true);
  static runtime::Dynamic getAtlas(std::string_view key, Optional library = {});
  // Loads the key into its cache by kind ("image", "sound" or "music"; other kinds load
  // nothing), so its first use does not read it from disk. A picture first loaded here
  // (nothing has used it yet, and it may never show) holds its file's bytes until it is
  // first drawn or read.
  static void precache(std::string_view key, std::string_view kind);
  static void excludeAsset(std::string_view key);
  static void clearUnusedMemory();
  static void clearStoredMemory();
  // Plays a sound through the engine's sound front end.
  static void playSound(const runtime::Dynamic& sound, double volume = 1);
};

}  // namespace backend
