/*
 * Keeps the mod list file in step with the folders under "mods/" and answers which mods are
 * enabled, current and global. Updating merges the old list with the folders on disk and writes it
 * back; parsing does that first when the screen has not yet done so, then reads the file. Choosing
 * the top mod and gathering the global mods both start from the parsed list. The file gatherers
 * use those two results to build their search paths, so they find no files of a chosen or global
 * mod until these have been set. The end of the file offers the same functions and statics to
 * scripts.
 */
#include "backend/Mods.h"

#include <algorithm>
#include <exception>

#include "backend/ContentFile.h"
#include "backend/CoolUtil.h"
#include "backend/FieldKinds.h"
#include "backend/GameFiles.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "runtime/Resettables.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Json.h"

namespace backend {

using runtime::Dynamic;

std::string Mods::currentModDirectory;
// Entries stay in lower case because isIgnoredFolder lowers a name before looking it up here.
runtime::Ref<runtime::ArrayBase> Mods::ignoreModFolders =
    Records::stringList({"characters", "custom_events", "custom_notetypes", "data", "songs", "music", "sounds",
                         "shaders", "videos", "images", "stages", "weeks", "fonts", "scripts", "achievements"});
runtime::Ref<runtime::ArrayBase> Mods::globalMods = Records::stringList({});
// True once the list was rebuilt for the current screen. MusicBeatState::create clears it, so the
// next parseList looks at the folders again.
bool Mods::updatedOnState = false;

// A fresh launch has no mod chosen and no global mods read.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  Mods::currentModDirectory.clear();
  Mods::globalMods = Records::stringList({});
  Mods::updatedOnState = false;
});

namespace {

using runtime::StringTools;

bool isModFolder(const std::string& name) {
  std::string path = "mods/" + name;
  return GameFiles::exists(path) && GameFiles::isDirectory(path);
}

// A mod name that "modsList.txt" and path building can take; others are traced once
// where they are met.
bool acceptableModName(std::string_view name, std::string_view where) {
  // The test comes before any path is built from the name. A "|" in a name, for example, would be
  // taken for the separator when the list is read back.
  if (SafePath::isModFolderName(name)) return true;
  runtime::trace("Skipped mod folder \"" + std::string(name) + "\" from " + std::string(where) +
                 ": the name cannot be a mod folder");
  return false;
}

// The lines of the list as the player left it. The game writes an empty list when there
// are no mods; one found empty beside mod folders lost its entries.
std::vector<std::string> listedMods() { return ContentFile::lines(Mods::listFile, !Mods::getModDirectories().empty()); }

}  // namespace

// Case does not matter: a folder "Images" is ignored like "images", so game content placed
// straight under "mods/" is not listed as a mod.
bool Mods::isIgnoredFolder(std::string_view name) {
  return Records::contains(ignoreModFolders.get(), StringTools::lower(name));
}

std::vector<std::string> Mods::globalModNames() { return Records::strings(globalMods.get()); }

// Names come in the order the directory listing gives them, unsorted. A missing "mods/" folder
// yields an empty result, not an error.
std::vector<std::string> Mods::getModDirectories() {
  std::vector<std::string> found;
  if (!GameFiles::exists("mods/")) return found;
  for (const std::string& name : GameFiles::listDirectory("mods/")) {
    if (!GameFiles::isDirectory("mods/" + name) || isIgnoredFolder(name)) continue;
    if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
  }
  return found;
}

// Works in two passes: lines of the old list keep their order and flag, then folders not yet
// listed are appended as enabled. With "b|0", "gone|1" on file and folders a and b on disk, the
// new list is "b|0", "a|1".
void Mods::updateModList() {
  std::vector<std::pair<std::string, bool>> mods;
  // Names already placed in the new list. The first line for a folder wins, so "goodmod|1"
  // followed by "goodmod|0" stays enabled.
  std::vector<std::string> taken;
  auto isTaken = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
  try {
    for (const std::string& line : listedMods()) {
      std::vector<std::string> pieces = CoolUtil::split(line, "|");
      const std::string& folder = pieces[0];
      // Blank lines are dropped before the name test, so they leave no trace. Trimming serves this
      // test alone; the name itself is kept as written.
      if (CoolUtil::trim(folder).empty() || !acceptableModName(folder, listFile)) continue;
      // A line cut short or junk names no mod; a mod the player deleted is simply gone.
      if (pieces.size() < 2 || (pieces[1] != "0" && pieces[1] != "1"))
        runtime::traceDamagedFile(listFile,
                                  "line \"" + runtime::traceSnippet(line) + "\" is not \"folder|1\" or \"folder|0\"");
      // A listed folder that no longer exists drops out here, after its line was checked for
      // damage.
      if (!isModFolder(folder) || isTaken(folder)) continue;
      taken.push_back(folder);
      // Nothing but an exact "1" enables a mod: "goodmod" without a flag and "goodmod|true" are
      // both written back as "goodmod|0".
      mods.emplace_back(folder, pieces.size() > 1 && pieces[1] == "1");
    }
  } catch (const std::exception& e) {
    runtime::trace(std::string("Could not read ") + listFile + ": " + e.what());
  }
  for (const std::string& name : getModDirectories()) {
    if (CoolUtil::trim(name).empty() || !acceptableModName(name, "mods/")) continue;
    if (!isModFolder(name) || isIgnoredFolder(name) || isTaken(name)) continue;
    taken.push_back(name);
    mods.emplace_back(name, true);
  }
  std::string text;
  for (size_t i = 0; i < mods.size(); ++i) {
    // The break goes between entries, so the file ends without one, and no mods at all gives an
    // empty file.
    if (i) text += '\n';
    text += mods[i].first + (mods[i].second ? "|1" : "|0");
  }
  std::string error;
  if (!GameFiles::replaceText(listFile, text, error))
    runtime::trace(std::string("Could not write ") + listFile + ": " + error);
  // Set even when reading or writing failed, so later parseList calls on this screen do not repeat
  // the attempt and its traces.
  updatedOnState = true;
}

// Folders are not checked here; that is left to updateModList. If the flag is already set and the
// file is edited meanwhile, a line for a missing folder is returned like the others.
ParsedModList Mods::parseList() {
  if (!updatedOnState) updateModList();
  ParsedModList list;
  try {
    for (const std::string& line : CoolUtil::coolTextFile(listFile)) {
      if (CoolUtil::trim(line).empty()) continue;
      std::vector<std::string> pieces = CoolUtil::split(line, "|");
      if (!acceptableModName(pieces[0], listFile)) continue;
      list.all.push_back(pieces[0]);
      (pieces.size() > 1 && pieces[1] == "1" ? list.enabled : list.disabled).push_back(pieces[0]);
    }
  } catch (const std::exception& e) {
    runtime::trace(std::string("Could not read ") + listFile + ": " + e.what());
  }
  return list;
}

void Mods::loadTopMod() {
  // Cleared first, so with no enabled mod the current mod is empty and not the one chosen before.
  currentModDirectory.clear();
  ParsedModList list = parseList();
  if (!list.enabled.empty()) currentModDirectory = list.enabled.front();
}

// A mod counts as global when it is enabled and its pack sets the flag; an unreadable pack leaves
// it out. The static gets a new array, so a reference taken earlier still shows the old names.
runtime::Ref<runtime::ArrayBase> Mods::pushGlobalMods() {
  std::vector<std::string> global;
  // The range binds to a member of the returned list, which keeps that temporary alive for the
  // whole loop.
  for (const std::string& folder : parseList().enabled)
    if (Records::flag(Records::get(getPack(folder), "runsGlobally"))) global.push_back(folder);
  globalMods = Records::stringList(global);
  return globalMods;
}

Dynamic Mods::getPack(std::optional<std::string_view> folder) {
  std::string name(folder ? *folder : std::string_view(currentModDirectory));
  std::string path = "mods/" + name + "/pack.json";
  // The folder may come straight from a script, so the finished path is checked before it is read.
  if (!SafePath::check(path, "mod pack")) return Dynamic();
  Dynamic pack;
  // An empty problem means the read succeeded. It is passed to tellOnce as well, so that a pack
  // mended and then damaged again is reported anew.
  std::string problem = ContentFile::readRecord(path, {}, pack);
  if (problem.empty() && pack.isObject()) {
    using Kind = FieldKinds::Kind;
    const std::string wrong = FieldKinds::mismatches(
        pack, {{"name", Kind::Text}, {"folder", Kind::Text}, {"description", Kind::Text}, {"color", Kind::NumberList},
               {"restart", Kind::Flag}, {"runsGlobally", Kind::Flag}, {"discordRPC", Kind::Text}});
    // Wrong field types do not reject the pack: it is still returned, and the mismatch is
    // reported.
    if (!wrong.empty()) problem = "wrong fields: " + wrong + "; their defaults are used";
  }
  // Every screen that lists the global mods reads the packs again.
  ContentFile::tellOnce(path, problem);
  return pack;
}

// Order of the result: the game's file, the global mods in their order, the "mods/" root, then the
// current mod. A mod that is both global and current appears twice. The base path applies to the
// game's file alone; mods are searched by the bare file name.
std::vector<std::string> Mods::directoriesWithFile(std::string_view basePath, std::string_view fileName,
                                                   bool includeMods) {
  std::vector<std::string> paths;
  auto consider = [&](std::string path) {
    if (SafePath::check(path, "asset") && GameFiles::exists(path)) paths.push_back(std::move(path));
  };
  consider(std::string(basePath) + std::string(fileName));
  if (!includeMods) return paths;
  for (const std::string& name : globalModNames())
    if (acceptableModName(name, "globalMods")) consider("mods/" + name + "/" + std::string(fileName));
  consider("mods/" + std::string(fileName));
  if (!currentModDirectory.empty() && acceptableModName(currentModDirectory, "currentModDirectory"))
    consider("mods/" + currentModDirectory + "/" + std::string(fileName));
  return paths;
}

std::vector<std::string> Mods::mergeAllTextsNamed(std::string_view fileName,
                                                  std::optional<std::string_view> assetFolder, bool allowDuplicates,
                                                  std::string_view scriptAction) {
  std::string folder = CoolUtil::trim(assetFolder ? *assetFolder : std::string_view("assets/"));
  // The slash is added before the prefix is tested: "assets" becomes "assets/" and passes, where
  // the other order would give "assets/assets/". A folder " shared" ends as "assets/shared/".
  if (!folder.ends_with("/")) folder += "/";
  if (!folder.starts_with("assets/")) folder = "assets/" + folder;
  std::vector<std::string> paths = directoriesWithFile(folder, fileName);
  std::string own = folder + std::string(fileName);
  auto it = std::find(paths.begin(), paths.end(), own);
  if (it != paths.end()) {
    paths.erase(it);
    paths.insert(paths.begin(), own);
  }
  std::vector<std::string> lines;
  for (const std::string& path : paths) {
    for (std::string& line : CoolUtil::coolTextFile(path, scriptAction)) {
      if (line.empty()) continue;
      // Compares with the lines gathered from every earlier file too, so the first occurrence
      // keeps its place. The comparison is exact, including case.
      if (!allowDuplicates && std::find(lines.begin(), lines.end(), line) != lines.end()) continue;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace backend

namespace {
// Gives scripts an object with the three lists as arrays, since the C++ struct itself is not
// registered.
runtime::Dynamic parsedListRecord(const backend::ParsedModList& list) {
  auto record = runtime::make<runtime::Anon>();
  record->setField("enabled", backend::Records::stringList(list.enabled));
  record->setField("disabled", backend::Records::stringList(list.disabled));
  record->setField("all", backend::Records::stringList(list.all));
  return record;
}
}  // namespace

VORTA_REGISTER_STATIC(backend::Mods, "backend.Mods") {
  using backend::Mods;
  using backend::Records;
  using runtime::Args;
  using runtime::Dynamic;
  // Scripts can assign these statics, even to null or odd names, which is why their names are
  // tested again when paths are built.
  b.staticField("currentModDirectory", &Mods::currentModDirectory)
      .staticField("ignoreModFolders", &Mods::ignoreModFolders)
      .staticField("globalMods", &Mods::globalMods)
      .staticMethod("getGlobalMods", &Mods::getGlobalMods)
      .staticMethod("pushGlobalMods", &Mods::pushGlobalMods)
      .staticMethod("getModDirectories", []() -> Dynamic { return Records::stringList(Mods::getModDirectories()); })
      .staticMethod(
          "mergeAllTextsNamed",
          [](const std::string& path, const std::optional<std::string>& defaultDirectory, bool allowDuplicates) {
            // A null directory from a script stays unset here, so the merge falls back to
            // "assets/". The view points into the argument, which outlives the call.
            std::optional<std::string_view> folder;
            if (defaultDirectory) folder = *defaultDirectory;
            return Records::stringList(Mods::mergeAllTextsNamed(path, folder, allowDuplicates, "mergeAllTextsNamed"));
          },
          runtime::arg("path"), runtime::arg("defaultDirectory") = nullptr, runtime::arg("allowDuplicates") = false)
      .staticMethod(
          "directoriesWithFile",
          [](const std::string& path, const std::string& fileToFind, bool mods) {
            return Records::stringList(Mods::directoriesWithFile(path, fileToFind, mods));
          },
          runtime::arg("path"), runtime::arg("fileToFind"), runtime::arg("mods") = true)
      .staticMethod(
          "getPack",
          [](const std::optional<std::string>& folder) { return folder ? Mods::getPack(*folder) : Mods::getPack(); },
          runtime::arg("folder") = nullptr)
      .staticField("updatedOnState", &Mods::updatedOnState)
      .staticMethod("parseList", []() -> Dynamic { return parsedListRecord(Mods::parseList()); })
      .staticMethod("updateModList", &Mods::updateModList)
      .staticMethod("loadTopMod", &Mods::loadTopMod);
}
