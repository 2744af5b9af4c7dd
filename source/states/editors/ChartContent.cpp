/*
 * Scans the game's assets and the mod folders for the names and texts that the chart editor
 * offers. The name lists share one pattern: start from the names already known, walk the folders
 * in a fixed order, cut the extension from matching files and skip names met before. The health
 * icon lookup works differently, picking one character file and reading a single member of it. No
 * state is kept here between calls.
 */
#include "states/editors/ChartContent.h"

#include <set>

#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "objects/Character.h"
#include "runtime/Json.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"

namespace states::editors {

using backend::GameFiles;

namespace {

bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<std::string> ChartContent::namedFiles(const char* folder, const char* listFile, bool skipDead,
                                                  bool seedWithList) {
  // The folder argument must end in a slash, because entry names are appended to it directly:
  // "mods/characters/" + "bf.json".
  std::vector<std::string> folders = {std::string("mods/") + folder,
                                      "mods/" + backend::Mods::currentModDirectory + "/" + folder,
                                      std::string("assets/") + folder};
  for (const auto& mod : backend::Mods::globalModNames()) folders.push_back("mods/" + mod + "/" + folder);
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const auto& line : backend::Mods::mergeAllTextsNamed(std::string("data/") + listFile, "assets/")) {
    std::string trimmed = backend::CoolUtil::trim(line);
    if (!trimmed.empty()) names.push_back(trimmed);
    if (!seedWithList || !trimmed.empty()) taken.insert(trimmed);
  }
  for (const auto& dir : folders) {
    if (!GameFiles::isDirectory(dir)) continue;
    for (const auto& entry : GameFiles::listDirectory(dir)) {
      if (GameFiles::isDirectory(dir + entry) || !endsWith(entry, ".json")) continue;
      std::string name = entry.substr(0, entry.size() - 5);
      // The "-dead" test looks at folder files alone, so such a name in the list file stays. A
      // name taken from the list or an earlier folder is not added again.
      if (backend::CoolUtil::trim(name).empty() || (skipDead && endsWith(name, "-dead")) || taken.count(name)) continue;
      names.push_back(name);
      taken.insert(name);
    }
  }
  return names;
}

std::vector<std::string> ChartContent::characters() {
  return namedFiles("characters/", "characterList.txt", true, true);
}

std::vector<std::string> ChartContent::stages() {
  std::vector<std::string> names = namedFiles("stages/", "stageList.txt", false, false);
  if (names.empty()) names.push_back("stage");
  return names;
}

std::vector<std::string> ChartContent::noteTypes(const std::vector<std::string>& builtIn) {
  std::vector<std::string> types = builtIn;
  for (const auto& dir : backend::Mods::directoriesWithFile("assets/", "custom_notetypes/")) {
    for (const auto& entry : GameFiles::listDirectory(dir)) {
      std::string lowered = runtime::StringTools::lower(backend::CoolUtil::trim(entry));
      size_t suffix = endsWith(lowered, ".lua") ? 4 : endsWith(lowered, ".hx") ? 3 : endsWith(lowered, ".txt") ? 4 : 0;
      if (suffix == 0 || lowered == "readme.txt" || entry.size() < suffix) continue;
      // "Bomb Note.LUA" matches in lower case but is cut from the entry as spelled, giving "Bomb
      // Note"; a script and a text file of one name add it once.
      std::string name = entry.substr(0, entry.size() - suffix);
      bool known = false;
      for (const auto& t : types) known = known || t == name;
      if (!known) types.push_back(name);
    }
  }
  return types;
}

std::vector<std::pair<std::string, std::string>> ChartContent::customEvents() {
  std::vector<std::string> folders = {"mods/custom_events/",
                                      "mods/" + backend::Mods::currentModDirectory + "/custom_events/"};
  for (const auto& mod : backend::Mods::globalModNames()) folders.push_back("mods/" + mod + "/custom_events/");
  std::vector<std::pair<std::string, std::string>> events;
  std::set<std::string> seen;
  for (const auto& dir : folders) {
    if (!GameFiles::isDirectory(dir)) continue;
    for (const auto& entry : GameFiles::listDirectory(dir)) {
      std::string path = dir + entry;
      if (GameFiles::isDirectory(path) || entry == "readme.txt" || !endsWith(entry, ".txt")) continue;
      std::string name = entry.substr(0, entry.size() - 4);
      if (seen.count(name)) continue;
      std::string description;
      try {
        description = GameFiles::readText(path);
      } catch (const std::exception& e) {
        runtime::trace("Skipped the event file " + path + ": " + e.what());
        continue;
      }
      // Marked after the read succeeded, so an unreadable file leaves its name free for a readable
      // one in a later folder.
      seen.insert(name);
      events.emplace_back(name, description);
    }
  }
  return events;
}

std::string ChartContent::healthIcon(const std::string& character) {
  std::string file = "characters/" + character + ".json";
  std::string path;
  // A name that fails this check leaves path empty, and the default character's file is read
  // instead.
  if (backend::SafePath::isSafe(file)) {
    path = backend::Paths::modFolders(file);
    if (!GameFiles::exists(path)) path = "assets/" + file;
  }
  if (path.empty() || !GameFiles::exists(path))
    path = std::string("assets/characters/") + objects::Character::DEFAULT_CHARACTER + ".json";
  try {
    runtime::Dynamic icon =
        backend::Records::get(runtime::Json::parseLenient(GameFiles::readText(path), path), "healthicon");
    // A file that exists but does not parse ends at "face"; the default character stands in for a
    // missing file, not for a broken one.
    if (icon.isString()) return icon.toString();
  } catch (const std::exception& e) {
    runtime::trace("No health icon in " + path + ": " + e.what());
  }
  return "face";
}

}  // namespace states::editors
