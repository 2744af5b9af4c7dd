/*
 * Builds asset paths from short names by probing the mod folders and then the asset registry, and
 * keeps the graphics and sounds loaded from those paths in two maps keyed by path. Each returned
 * graphic or sound also has its key appended to a shared in-use list, and the two clearing methods
 * read that list to decide what stays. Names are checked before they are joined into a path, and a
 * refused name gives an empty string or no value. Engine work goes through a table of replaceable
 * functions, so the cache rules hold no direct engine calls. The registration at the end exposes
 * the same statics to scripts, which can therefore replace the maps and lists at run time.
 */
#include "backend/Paths.h"

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "lime/utils/AssetCache.h"
#include "lime/utils/Assets.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"

namespace backend {

std::optional<std::string> Paths::currentLevel;

namespace {

using runtime::StringTools;

// Sorts a file by its extension alone, ignoring case: "a/b.PNG" gives "IMAGE". Whatever is not
// listed is "TEXT", including a name with no dot. The last dot of the whole path is used, so
// "mods/v1.2/readme" has the extension "2/readme" and also ends up as "TEXT".
std::string_view kindOfFile(std::string_view file) {
  size_t dot = file.rfind('.');
  std::string ext = dot == std::string_view::npos ? std::string() : StringTools::lower(file.substr(dot + 1));
  if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp") return "IMAGE";
  if (ext == "ogg" || ext == "wav" || ext == "mp3") return "SOUND";
  if (ext == "ttf" || ext == "otf") return "FONT";
  return "TEXT";
}

// An empty kind or "BINARY" accepts any file. "MUSIC" needs its own case because kindOfFile never
// returns it: an .ogg is always "SOUND".
bool kindMatches(std::string_view wanted, std::string_view actual) {
  if (wanted.empty() || wanted == "BINARY" || wanted == actual) return true;
  return wanted == "MUSIC" && actual == "SOUND";
}

// Tests the path's form before the disk is touched. Folders are not ruled out here, so a caller
// that needs a file has to test for that itself, as assetExists does.
bool existsOnDisk(const std::string& path) { return SafePath::isSafe(path) && GameFiles::exists(path); }

// Every name that goes into a path is checked; a refused one resolves to "" (which
// exists nowhere) after a trace line.
bool safe(std::string_view part) { return SafePath::check(part, "asset"); }
// No library at all is acceptable, because the callers have a default for it.
bool safeLibrary(Paths::Optional part) { return !part || safe(*part); }

}  // namespace

// Drops the library prefix and tests the file below the working folder. The kind is judged from
// the extension, not the contents, so "shared:assets/shared/a.png" fails when "TEXT" is wanted
// even if the file is there.
std::function<bool(std::string_view, std::string_view)> Paths::assetExists = [](std::string_view id,
                                                                                std::string_view kind) {
  std::string file = fileOfAssetId(id);
  return existsOnDisk(file) && !GameFiles::isDirectory(file) && kindMatches(kind, kindOfFile(file));
};

// Gives no value both when the file is absent and when the read fails, so a caller cannot tell the
// two apart from the result.
std::function<std::optional<std::string>(std::string_view)> Paths::assetText =
    [](std::string_view id) -> std::optional<std::string> {
  std::string file = fileOfAssetId(id);
  if (!existsOnDisk(file)) return std::nullopt;
  return GameFiles::tryReadText(file);
};

// Cuts at the first colon. A plain path such as "assets/data/x.txt" has none and comes back
// unchanged, so callers may pass the result of getPath without knowing which form it has.
std::string Paths::fileOfAssetId(std::string_view id) {
  size_t colon = id.find(':');
  return std::string(colon == std::string_view::npos ? id : id.substr(colon + 1));
}

// A refused name leaves the previous level in force. An accepted one is stored in lower case,
// "Week3" as "week3", because it becomes a folder name in getPath.
void Paths::setCurrentLevel(std::string_view name) {
  if (!SafePath::check(name, "asset level")) return;
  currentLevel = StringTools::lower(name);
}

// Returns either an asset id with a library prefix or a plain path. With level "week3",
// "images/x.png" is tried as "week_assets:assets/week3/images/x.png", then as
// "shared:assets/shared/images/x.png", and otherwise becomes "assets/images/x.png". That last
// result is not tested for existence, so a non-empty return does not mean the file is there.
std::string Paths::getPath(std::string_view file, std::string_view kind, Optional library, bool modsAllowed) {
  if (!safe(file) || !safeLibrary(library)) return {};
  if (kind.empty()) kind = "TEXT";
  if (modsAllowed) {
    // modFolders returns a path even when no mod has the file, so the result counts only after
    // this test.
    std::string modded = modFolders(file);
    if (existsOnDisk(modded)) return modded;
  }
  // A named library ends the search at once: neither the level nor the shared folder is tried, and
  // existence is not tested.
  if (library) return getLibraryPath(file, library);
  // The level is checked again on use because scripts can assign it directly, without going
  // through setCurrentLevel. With no level set, the shared folder is skipped too and the plain
  // "assets/" path is returned.
  if (currentLevel && safe(*currentLevel)) {
    // For the level "shared" the week step is left out, as the shared lookup below covers that
    // folder.
    if (*currentLevel != "shared") {
      std::string id = getLibraryPathForce(file, "week_assets", *currentLevel);
      if (assetExists(id, kind)) return id;
    }
    std::string id = getLibraryPathForce(file, "shared");
    if (assetExists(id, kind)) return id;
  }
  return getPreloadPath(file);
}

// No library, "preload" and "default" all mean the plain "assets/" folder and give a path without
// a prefix. Other names give an id such as "shared:assets/shared/x".
std::string Paths::getLibraryPath(std::string_view file, Optional library) {
  std::string_view lib = library ? *library : "preload";
  if (lib == "preload" || lib == "default") return getPreloadPath(file);
  return getLibraryPathForce(file, lib);
}

// The library becomes the prefix and the level becomes the folder, which is how one "week_assets"
// library serves every week: file "a.txt" with level "week2" gives
// "week_assets:assets/week2/a.txt". Without a level the library's name is used for both.
std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library, Optional level) {
  std::string_view folder = level ? *level : library;
  if (!safe(file) || !safeLibrary(library) || !safe(folder)) return {};
  return std::string(library) + ":assets/" + std::string(folder) + "/" + std::string(file);
}

std::string Paths::getPreloadPath(std::string_view file) {
  if (!safe(file)) return {};
  return "assets/" + std::string(file);
}

// This and the accessors after it add a folder and an extension and leave the rest to getPath.
// They do not turn on its mod search, so a mod's file is not found through them. With no level or
// library, "intro" gives "assets/data/intro.txt".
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
// Adds no folder, unlike its neighbours: the key has to carry it, as in "scripts/a" for
// "scripts/a.lua".
std::string Paths::lua(std::string_view key, Optional library) {
  return getPath(std::string(key) + ".lua", "TEXT", library);
}

// Looks in the mods and then goes straight to "assets/videos/". The week level and the shared
// library are not consulted, and the returned path may name a file that does not exist.
std::string Paths::video(std::string_view key) {
  std::string file = modsVideo(key);
  if (existsOnDisk(file)) return file;
  return getPreloadPath("videos/" + std::string(key) + "." + VIDEO_EXT);
}

// Same search as for videos, but the key must include the extension, since none is added.
std::string Paths::font(std::string_view key) {
  std::string file = modsFont(key);
  if (existsOnDisk(file)) return file;
  return getPreloadPath("fonts/" + std::string(key));
}

// Searches the mods, then "assets/", then the week and shared folders through getPath. Plain
// assets therefore win over shared ones here, the reverse of getPath's own order.
std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool ignoreMods,
                                                  std::string_view scriptAction) {
  if (!safe(key)) return std::nullopt;
  if (!ignoreMods) {
    std::string modded = modFolders(key);
    // Once a file is found its read is final: a failed read returns nothing and does not move on
    // to the next place.
    if (existsOnDisk(modded)) return GameFiles::tryReadText(modded, scriptAction);
  }
  std::string plain = getPreloadPath(key);
  if (existsOnDisk(plain)) return GameFiles::tryReadText(plain, scriptAction);
  // Reached only when the plain file is absent. The "TEXT" kind applies to this step alone, so a
  // key ending in ".png" can be read from a mod or from "assets/" but is refused here by the
  // default registry test.
  std::string id = getPath(key, "TEXT");
  if (!assetExists(id, "TEXT")) return std::nullopt;
  // A script's read bypasses assetText and opens the named file directly, because only tryReadText
  // takes the action name.
  return scriptAction.empty() ? assetText(id) : GameFiles::tryReadText(fileOfAssetId(id), scriptAction);
}

// Looks in the global mods, the current mod and the bare "mods/" folder, then in the registry. The
// order among the mods does not matter, as only a yes or no is returned.
bool Paths::fileExists(std::string_view key, std::string_view kind, bool ignoreMods, Optional library) {
  if (!safe(key) || !safeLibrary(library)) return false;
  if (!ignoreMods) {
    std::string k(key);
    for (const std::string& name : Mods::globalModNames())
      if (existsOnDisk("mods/" + name + "/" + k)) return true;
    if (existsOnDisk("mods/" + Mods::currentModDirectory + "/" + k) || existsOnDisk("mods/" + k)) return true;
  }
  // The kind steers which candidate getPath picks, but the final test passes an empty kind, so a
  // file at the resolved path counts whatever its extension is.
  return assetExists(getPath(key, kind, library), "");
}

// Gives the folder name of a song: "What's Up" becomes "What's-Up", then "Whats-Up", then
// "whats-up". Every space is replaced, while at most one character from each of the two sets below
// is changed.
std::string Paths::formatToSongPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), ' ', '-');
  size_t hyphen = path.find_first_of("~&\\;:<>#");
  if (hyphen != std::string::npos) path[hyphen] = '-';
  size_t removed = path.find_first_of(".,'\"%?!");
  if (removed != std::string::npos) path.erase(removed, 1);
  return StringTools::lower(path);
}

// Only adds the prefix. It neither looks into single mods nor tests whether the file exists;
// modFolders does the search.
std::string Paths::mods(std::string_view key) {
  if (!safe(key)) return {};
  return "mods/" + std::string(key);
}
// The wrappers from here on fix the folder and extension and let modFolders choose the mod. Its
// fallback applies to them too, so their result needs an existence test before use.
std::string Paths::modsFont(std::string_view key) { return modFolders("fonts/" + std::string(key)); }
std::string Paths::modsJson(std::string_view key) { return modFolders("data/" + std::string(key) + ".json"); }
std::string Paths::modsVideo(std::string_view key) {
  return modFolders("videos/" + std::string(key) + "." + VIDEO_EXT);
}
std::string Paths::modsSounds(std::string_view folder, std::string_view key) {
  return modFolders(std::string(folder) + "/" + std::string(key) + "." + SOUND_EXT);
}
std::string Paths::modsImages(std::string_view key) { return modFolders("images/" + std::string(key) + ".png"); }
// The ".xml" and ".txt" here are frame lists, which sit beside their picture in "images/" and not
// in "data/".
std::string Paths::modsXml(std::string_view key) { return modFolders("images/" + std::string(key) + ".xml"); }
std::string Paths::modsTxt(std::string_view key) { return modFolders("images/" + std::string(key) + ".txt"); }

// The first match wins: the current mod, then the global mods in their listed order, then "mods/"
// itself. With current mod "m", "images/a.png" gives "mods/m/images/a.png" if that file exists.
// When nothing matches, the "mods/" path is returned untested, so callers check it with
// existsOnDisk.
std::string Paths::modFolders(std::string_view key) {
  if (!safe(key)) return {};
  std::string k(key);
  const std::string& current = Mods::currentModDirectory;
  // Mod names become part of the path, so they are checked like keys. A refused name only drops
  // that mod; the search carries on with the others.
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

// ---- Graphic and sound caches ----

runtime::Ref<Paths::Map> Paths::currentTrackedAssets = runtime::make<Paths::Map>();
runtime::Ref<Paths::Map> Paths::currentTrackedSounds = runtime::make<Paths::Map>();
runtime::Ref<runtime::ArrayBase> Paths::localTrackedAssets = Records::stringList({});
namespace {
// The menu and pause music stay loaded when the caches are cleared.
runtime::Ref<runtime::ArrayBase> keptMusic() {
  // Written the way returnSound forms its keys, as a file path with no library prefix. An entry
  // such as "shared:assets/shared/music/breakfast.ogg" would match no cached sound.
  return Records::stringList({std::string("assets/music/freakyMenu.") + Paths::SOUND_EXT,
                              std::string("assets/shared/music/breakfast.") + Paths::SOUND_EXT,
                              std::string("assets/shared/music/tea-time.") + Paths::SOUND_EXT});
}
}  // namespace
// Built by the same function that the relaunch reset calls, so both start from the same list.
runtime::Ref<runtime::ArrayBase> Paths::dumpExclusions = keptMusic();

// A fresh launch has no level and nothing tracked.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  // Restores each static to the value it is initialised with above; a new piece of state in these
  // caches needs a line here as well. The maps are replaced, not emptied, so a script still
  // holding an old map keeps its contents.
  Paths::currentLevel.reset();
  Paths::currentTrackedAssets = runtime::make<Paths::Map>();
  Paths::currentTrackedSounds = runtime::make<Paths::Map>();
  Paths::localTrackedAssets = Records::stringList({});
  Paths::dumpExclusions = keptMusic();
});

namespace {

using runtime::Dynamic;
using runtime::Ref;

// Scripts may assign the statics by name (even null); the caches stay usable.
Paths::Map& tracked(runtime::Ref<Paths::Map>& map) {
  // Takes the Ref by reference so that the replacement map is stored back in the static and later
  // calls find the same one.
  if (!map) map = runtime::make<Paths::Map>();
  return *map;
}
runtime::ArrayBase& keyList(runtime::Ref<runtime::ArrayBase>& list) {
  if (!list) list = Records::stringList({});
  return *list;
}
bool holds(runtime::Ref<Paths::Map>& map, const std::string& key) { return tracked(map).exists(Dynamic(key)); }
// Called on cache hits as well as on loads. A hit that was not recorded would let the next
// clearing free an asset that is still on screen.
void markUsed(const std::string& key) { keyList(Paths::localTrackedAssets).push(Dynamic(key)); }
// The keys a sweep keeps: those in use and those on the keep-list. The in-use list grows
// by one entry per request (a long chart asks for its note sheet once per note), so a
// sweep reads it into a set once rather than searching it once per cached key.
std::unordered_set<std::string> keptOrUsed() {
  std::unordered_set<std::string> keys;
  // A null list counts as empty, and nothing is created for it, since this function only reads.
  for (const runtime::ArrayBase* list : {Paths::localTrackedAssets.get(), Paths::dumpExclusions.get()})
    for (int i = 0, n = list ? list->length() : 0; i < n; ++i) {
      Dynamic v = list->at(i);
      // Scripts can push any value into these lists; entries that are not strings cannot match a
      // key and are passed over.
      if (v.isString()) keys.emplace(v.toString());
    }
  return keys;
}

// False while no preferences object exists, so pictures loaded that early keep their image data.
bool cacheOnGPU() { return ClientPrefs::data && ClientPrefs::data->cacheOnGPU; }

// Yields a null Ref when the value is not a bitmap, which is why moveToGpu and holdFileBytes test
// it before use.
Ref<openfl::display::BitmapData> bitmapOf(const Dynamic& value) {
  return Ref<openfl::display::BitmapData>(value.as<openfl::display::BitmapData>());
}

// Fills the table with the direct engine calls. The registryBitmap entry goes through
// Paths::engine at the moment it is called, not through the local table, so replacing
// bitmapFromFile later also changes how registry ids are loaded.
Paths::Engine defaultEngine() {
  using flixel::FlxG;
  using flixel::graphics::frames::FlxAtlasFrames;
  Paths::Engine e;
  e.bitmapFromFile = [](const std::string& file) { return Dynamic(openfl::display::BitmapData::fromFile(file)); };
  // The asset registry keeps no pictures: an id is read from the file it names.
  e.registryBitmap = [](const std::string& id) { return Paths::engine.bitmapFromFile(Paths::fileOfAssetId(id)); };
  // Drops the bitmap's image data and hands back the same object; the return value lets a
  // replacement supply a different bitmap.
  e.moveToGpu = [](const Dynamic& bitmap) {
    if (auto b = bitmapOf(bitmap)) b->disposeImage();
    return bitmap;
  };
  e.holdFileBytes = [](const Dynamic& bitmap) {
    if (auto b = bitmapOf(bitmap)) b->holdFileBytes();
  };
  e.makeGraphic = [](const Dynamic& bitmap, const std::string& key) {
    return Dynamic(flixel::graphics::FlxGraphic::fromBitmapData(bitmapOf(bitmap), false, key));
  };
  e.bitmapCacheKeys = [] { return FlxG::bitmap().keys(); };
  e.bitmapCacheGet = [](const std::string& key) { return Dynamic(FlxG::bitmap().get(key)); };
  e.bitmapCacheRemove = [](const std::string& key) { FlxG::bitmap().removeByKey(key); };
  // The asset registry keeps no pictures, so it has none to drop.
  e.registryRemoveBitmap = [](const std::string&) {};
  e.registryClear = [](const std::string&) {};
  e.lowLevelClear = [](const std::string& prefix) {
    // The cache pointer may be null, in which case there is nothing to clear.
    if (lime::utils::Assets::cache) lime::utils::Assets::cache->clear(prefix);
  };
  e.soundFromFile = [](const std::string& path) { return Dynamic(openfl::media::Sound::fromFile(path)); };
  e.sparrowFrames = [](const Dynamic& graphic, const std::string& frameList) {
    return Dynamic(FlxAtlasFrames::fromSparrow(graphic, frameList));
  };
  e.packerFrames = [](const Dynamic& graphic, const std::string& frameList) {
    return Dynamic(FlxAtlasFrames::fromSpriteSheetPacker(graphic, frameList));
  };
  e.randomInt = [](int min, int max) { return FlxG::random->intRange(min, max); };
  e.playSound = [](const Dynamic& sound, double volume) { FlxG::sound->play(sound, volume); };
  // Objects go as their last reference does; there is no collector to run, but the
  // allocator keeps the pages of what a screen's loading let go (decoded files, parse
  // trees) until asked to give them back.
  e.collectGarbage = [] { ::malloc_trim(0); };
  return e;
}

// Lets a graphic go for good: no longer kept alive by its flags, then destroyed.
void releaseGraphic(const Dynamic& graphic) {
  // Null and values that are not objects are ignored. The field tests below are there because a
  // cached object need not be a real graphic and may lack these flags.
  runtime::Object* g = graphic.asObject();
  if (!g) return;
  if (g->hasField("persist")) g->setField("persist", Dynamic(false));
  if (g->hasField("destroyOnNoUse")) g->setField("destroyOnNoUse", Dynamic(true));
  // Scripts may put any object with a destroy() into the caches.
  if (auto* real = graphic.as<flixel::graphics::FlxGraphic>())
    real->destroy();
  else
    Records::callOn(graphic, "destroy");
}

}  // namespace

Paths::Engine Paths::engine = defaultEngine();

// Tries the mods' picture first and then the path from getPath, and returns null with a trace line
// if neither loads. The cache key is the resolved path, so a mod's "bg" and the shared "bg" are
// separate entries and changing mods does not return the wrong one. On a cache hit allowGPU has no
// effect: the graphic comes back as it was first stored.
Dynamic Paths::image(std::string_view key, Optional library, bool allowGPU) {
  std::string relative = "images/" + std::string(key) + ".png";
  std::string file = modFolders(relative);
  Dynamic bitmap;
  if (holds(currentTrackedAssets, file)) {
    markUsed(file);
    return tracked(currentTrackedAssets).get(Dynamic(file));
  }
  if (existsOnDisk(file)) {
    bitmap = engine.bitmapFromFile(file);
  } else {
    file = getPath(relative, "IMAGE", library);
    // The cache is asked a second time because the path has changed from the mod's to the
    // registry's, for example to "shared:assets/shared/images/bg.png".
    if (holds(currentTrackedAssets, file)) {
      markUsed(file);
      return tracked(currentTrackedAssets).get(Dynamic(file));
    }
    // An empty path means the key was refused. The bitmap then stays null and takes the failure
    // branch below.
    if (!file.empty() && assetExists(file, "IMAGE")) bitmap = engine.registryBitmap(file);
  }
  if (bitmap.isNull()) {
    runtime::trace("oh no its returning null NOOOO (" + file + ")");
    return Dynamic();
  }
  markUsed(file);
  // Has to come before makeGraphic, since moveToGpu may return another bitmap and the graphic must
  // be built on that one.
  if (allowGPU && cacheOnGPU()) bitmap = engine.moveToGpu(bitmap);
  Dynamic graphic = engine.makeGraphic(bitmap, file);
  if (runtime::Object* g = graphic.asObject()) {
    // These flags keep the engine from dropping the graphic by itself while the map still refers
    // to it. releaseGraphic reverses them when the map gives it up.
    g->setField("persist", Dynamic(true));
    g->setField("destroyOnNoUse", Dynamic(false));
  }
  tracked(currentTrackedAssets).set(Dynamic(file), graphic);
  return graphic;
}

// Resolves a mod file first and otherwise the file behind the asset id. The key is that file
// without its prefix, so "shared:assets/shared/sounds/a.ogg" is cached as
// "assets/shared/sounds/a.ogg". Image keys differ in that they keep the prefix.
Dynamic Paths::returnSound(std::string_view folder, std::string_view key, Optional library) {
  std::string relative = std::string(folder) + "/" + std::string(key) + "." + SOUND_EXT;
  std::string file = modFolders(relative);
  std::string loadFrom = file;
  if (!existsOnDisk(file)) {
    // A library id names a file below the working folder; the sound is read from
    // that file, never through the registry.
    file = fileOfAssetId(getPath(relative, "SOUND", library));
    if (file.empty()) return Dynamic();  // refused as unsafe
    // Only the load path gets "./". The key stays without it, so that it still matches the entries
    // of dumpExclusions.
    loadFrom = "./" + file;
  }
  if (!holds(currentTrackedSounds, file))
    tracked(currentTrackedSounds).set(Dynamic(file), engine.soundFromFile(loadFrom));
  markUsed(file);
  return tracked(currentTrackedSounds).get(Dynamic(file));
}

Dynamic Paths::sound(std::string_view key, Optional library) { return returnSound("sounds", key, library); }

// Appends the drawn number to the key: "hit" with a draw of 2 asks for "hit2". Each numbered file
// is cached on its own.
Dynamic Paths::soundRandom(std::string_view key, int min, int max, Optional library) {
  return sound(std::string(key) + std::to_string(engine.randomInt(min, max)), library);
}

Dynamic Paths::music(std::string_view key, Optional library) { return returnSound("music", key, library); }

void Paths::precache(std::string_view key, std::string_view kind) {
  if (kind == "image") {
    // A grown map shows that this call loaded the picture. One that was cached already may be in
    // use, so it is left as it is.
    const int before = tracked(currentTrackedAssets).size();
    Dynamic graphic = image(key);
    if (tracked(currentTrackedAssets).size() > before && graphic.asObject())
      engine.holdFileBytes(graphic.asObject()->getField("bitmap"));
  } else if (kind == "sound")
    sound(key);
  else if (kind == "music")
    music(key);
}

// The song's display name is turned into its folder first: "My Song" loads
// "songs/my-song/Inst.ogg". The voices work the same way.
Dynamic Paths::inst(std::string_view song) { return returnSound("songs", formatToSongPath(song) + "/Inst"); }

Dynamic Paths::voices(std::string_view song) { return returnSound("songs", formatToSongPath(song) + "/Voices"); }

namespace {

// The two frame-list loaders differ only in the list's extension and the engine loader.
Dynamic atlasFrames(std::string_view key, Paths::Optional library, bool allowGPU, const char* extension,
                    const std::function<Dynamic(const Dynamic&, const std::string&)>& loader) {
  std::string relative = "images/" + std::string(key) + extension;
  // The picture is first looked up without the library, which covers the mods, the week and the
  // shared folder. The caller's library is tried only if that gives nothing, so a picture found
  // the usual way wins over the library's.
  Dynamic graphic = Paths::image(key, std::nullopt, allowGPU);
  std::string modList = Paths::modFolders(relative);
  bool listInMods = existsOnDisk(modList);
  if (graphic.isNull()) graphic = Paths::image(key, library, allowGPU);
  // The loader is given the list's name, not its text, so that its lines about a
  // damaged list name the file. A mod's frame list may be anything with the right name
  // (a folder, a pipe): the reader tells what stands there, and the picture goes on
  // without frames.
  if (!listInMods) return loader(graphic, Paths::getPath(relative, "TEXT", library));
  std::error_code ec;
  // The overload with an error code returns false on failure instead of throwing.
  if (std::filesystem::is_regular_file(modList, ec)) return loader(graphic, modList);
  GameFiles::tryReadText(modList);
  return Dynamic();
}

}  // namespace

Dynamic Paths::getSparrowAtlas(std::string_view key, Optional library, bool allowGPU) {
  return atlasFrames(key, library, allowGPU, ".xml", engine.sparrowFrames);
}

Dynamic Paths::getPackerAtlas(std::string_view key, Optional library, bool allowGPU) {
  return atlasFrames(key, library, allowGPU, ".txt", engine.packerFrames);
}

// Chooses the format by whether an XML list exists in the mods or at the resolved path; without
// one the ".txt" packer list is assumed. A sheet that has both lists is therefore read from its
// XML.
Dynamic Paths::getAtlas(std::string_view key, Optional library) {
  std::string relative = "images/" + std::string(key) + ".xml";
  std::string id = getPath(relative, "TEXT", library);
  // Anything standing at the XML's name (a folder, say) is the sheet that was meant, and
  // is told as such rather than sending the reader to a packer list that is not there.
  if (existsOnDisk(modFolders(relative)) ||
      (!id.empty() && (assetExists(id, "TEXT") || existsOnDisk(fileOfAssetId(id)))))
    return getSparrowAtlas(key, library, true);
  return getPackerAtlas(key, library, true);
}

void Paths::excludeAsset(std::string_view key) {
  // Adds a key once only, so repeated calls from a script do not make the list grow.
  if (!Records::contains(dumpExclusions.get(), key)) keyList(dumpExclusions).push(Dynamic(std::string(key)));
}

// Frees the tracked graphics that are neither in the in-use list nor excluded; sounds are left to
// clearStoredMemory. It does not reset the list, so it belongs after the new screen has loaded its
// assets. Run straight after clearStoredMemory, it would find the list empty and free every
// graphic that is not excluded.
void Paths::clearUnusedMemory() {
  const auto kept = keptOrUsed();
  for (const Dynamic& k : tracked(currentTrackedAssets).keyList()) {
    std::string key = k.toString();
    if (kept.count(key)) continue;
    Dynamic graphic = tracked(currentTrackedAssets).get(k);
    if (graphic.isNull()) continue;
    // The key leaves the engine's cache and the map before the graphic is destroyed, so no lookup
    // can return a destroyed one. The local value still refers to the object until then.
    engine.bitmapCacheRemove(key);
    engine.registryRemoveBitmap(key);
    tracked(currentTrackedAssets).remove(k);
    releaseGraphic(graphic);
  }
  engine.collectGarbage();
}

// Frees the engine's graphics that are not tracked here, then the sounds that were not used since
// the last call, and starts a new in-use list. Tracked graphics survive, so the next screen can
// reuse them before clearUnusedMemory removes the rest.
void Paths::clearStoredMemory() {
  // The keys arrive as a vector of their own, so removing entries from the engine's cache inside
  // the loop does not disturb the iteration.
  for (const std::string& key : engine.bitmapCacheKeys()) {
    Dynamic graphic = engine.bitmapCacheGet(key);
    if (graphic.isNull() || holds(currentTrackedAssets, key)) continue;
    engine.registryRemoveBitmap(key);
    engine.bitmapCacheRemove(key);
    releaseGraphic(graphic);
  }
  // Must be read before the list is replaced below; afterwards only the excluded sounds would be
  // kept.
  const auto kept = keptOrUsed();
  for (const Dynamic& k : tracked(currentTrackedSounds).keyList()) {
    std::string key = k.toString();
    if (kept.count(key)) continue;
    engine.lowLevelClear(key);
    tracked(currentTrackedSounds).remove(k);
  }
  // From here on only new requests count as use. A graphic that is still wanted has to be asked
  // for again before the next clearUnusedMemory.
  localTrackedAssets = Records::stringList({});
  engine.registryClear("songs");
}

void Paths::playSound(const Dynamic& sound, double volume) { engine.playSound(sound, volume); }

}  // namespace backend

namespace {

using runtime::arg;
using runtime::Dynamic;
// Scripts pass an optional library or folder name as null.
using OptionalText = std::optional<std::string>;

// The result points into the given text and is valid only as long as that string lives. The
// wrappers below use it within a single call, while their argument still exists.
backend::Paths::Optional view(const OptionalText& text) {
  return text ? backend::Paths::Optional(*text) : std::nullopt;
}

// The accessors of the form (key, library?) -> path.
template <std::string (*Fn)(std::string_view, backend::Paths::Optional)>
std::string keyAndLibrary(const std::string& key, const OptionalText& library) {
  // Fn is a template argument, so each accessor gets a plain function of its own that can be
  // registered by address.
  return Fn(key, view(library));
}

// The loaders of the form (key, library?) -> value.
template <Dynamic (*Fn)(std::string_view, backend::Paths::Optional)>
Dynamic loaderWithLibrary(const std::string& key, const OptionalText& library) {
  return Fn(key, view(library));
}

// The picture loaders (key, library?, allowGPU = true) -> value.
template <Dynamic (*Fn)(std::string_view, backend::Paths::Optional, bool)>
Dynamic imageLoader(const std::string& key, const OptionalText& library, bool allowGPU) {
  return Fn(key, view(library), allowGPU);
}

}  // namespace

// Default arguments in the class declaration do not carry over to function pointers or lambdas, so
// they are repeated here with arg(). A default changed in one place has to be changed in the
// other, or scripts and C++ callers will get different results from the same call.
VORTA_REGISTER_STATIC(backend::Paths, "backend.Paths") {
  using backend::Paths;
  b.staticProp(
       "currentLevel", []() { return backend::Records::optionalText(Paths::currentLevel); },
       [](Dynamic v) { Paths::currentLevel = backend::Records::optionalText(v); })
      .staticField("dumpExclusions", &Paths::dumpExclusions)
      .staticField("localTrackedAssets", &Paths::localTrackedAssets)
      .staticField("currentTrackedAssets", &Paths::currentTrackedAssets)
      .staticField("currentTrackedSounds", &Paths::currentTrackedSounds)
      .staticMethod("excludeAsset", [](std::string key) { Paths::excludeAsset(key); })
      .staticMethod("clearUnusedMemory", &Paths::clearUnusedMemory)
      .staticMethod("clearStoredMemory", &Paths::clearStoredMemory)
      .staticMethod("setCurrentLevel", [](std::string name) { Paths::setCurrentLevel(name); })
      .staticMethod(
          "getPath",
          [](const std::string& file, const std::string& type, const OptionalText& library, bool modsAllowed) {
            return Paths::getPath(file, type, view(library), modsAllowed);
          },
          arg("file"), arg("type") = "TEXT", arg("library") = nullptr, arg("modsAllowed") = false)
      .staticMethod("getLibraryPath", &keyAndLibrary<&Paths::getLibraryPath>, arg("key"), arg("library") = nullptr)
      .staticMethod(
          "getLibraryPathForce",
          [](const std::string& file, const std::string& library, const OptionalText& level) {
            return Paths::getLibraryPathForce(file, library, view(level));
          },
          arg("file"), arg("library"), arg("level") = nullptr)
      .staticMethod("getPreloadPath", [](std::string file) { return Paths::getPreloadPath(file); })
      .staticMethod("txt", &keyAndLibrary<&Paths::txt>, arg("key"), arg("library") = nullptr)
      .staticMethod("xml", &keyAndLibrary<&Paths::xml>, arg("key"), arg("library") = nullptr)
      .staticMethod("json", &keyAndLibrary<&Paths::json>, arg("key"), arg("library") = nullptr)
      .staticMethod("shaderFragment", &keyAndLibrary<&Paths::shaderFragment>, arg("key"), arg("library") = nullptr)
      .staticMethod("shaderVertex", &keyAndLibrary<&Paths::shaderVertex>, arg("key"), arg("library") = nullptr)
      .staticMethod("lua", &keyAndLibrary<&Paths::lua>, arg("key"), arg("library") = nullptr)
      .staticMethod("video", [](std::string key) { return Paths::video(key); })
      .staticMethod("sound", &loaderWithLibrary<&Paths::sound>, arg("key"), arg("library") = nullptr)
      .staticMethod(
          "soundRandom",
          [](const std::string& key, int min, int max, const OptionalText& library) {
            return Paths::soundRandom(key, min, max, view(library));
          },
          arg("key"), arg("min"), arg("max"), arg("library") = nullptr)
      .staticMethod("music", &loaderWithLibrary<&Paths::music>, arg("key"), arg("library") = nullptr)
      .staticMethod("voices", [](std::string song) { return Paths::voices(song); })
      .staticMethod("inst", [](std::string song) { return Paths::inst(song); })
      .staticMethod("image", &imageLoader<&Paths::image>, arg("key"), arg("library") = nullptr, arg("allowGPU") = true)
      .staticMethod(
          "getTextFromFile",
          [](const std::string& key, bool ignoreMods) {
            // Passing the action name makes this a script's read; C++ callers leave it empty and
            // take the ordinary route.
            return Paths::getTextFromFile(key, ignoreMods, "Paths.getTextFromFile");
          },
          arg("key"), arg("ignoreMods") = false)
      .staticMethod("font", [](std::string key) { return Paths::font(key); })
      .staticMethod(
          "fileExists",
          [](const std::string& key, const std::string& type, bool ignoreMods, const OptionalText& library) {
            return Paths::fileExists(key, type, ignoreMods, view(library));
          },
          arg("key"), arg("type") = "", arg("ignoreMods") = false, arg("library") = nullptr)
      .staticMethod("getAtlas", &loaderWithLibrary<&Paths::getAtlas>, arg("key"), arg("library") = nullptr)
      .staticMethod("getSparrowAtlas", &imageLoader<&Paths::getSparrowAtlas>, arg("key"), arg("library") = nullptr,
                    arg("allowGPU") = true)
      .staticMethod("getPackerAtlas", &imageLoader<&Paths::getPackerAtlas>, arg("key"), arg("library") = nullptr,
                    arg("allowGPU") = true)
      .staticMethod("formatToSongPath", [](std::string name) { return Paths::formatToSongPath(name); })
      .staticMethod(
          "returnSound",
          [](const std::string& path, const std::string& key, const OptionalText& library) {
            return Paths::returnSound(path, key, view(library));
          },
          arg("path"), arg("key"), arg("library") = nullptr)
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
