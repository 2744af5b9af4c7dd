/*
 * Builds the list of weeks from the base folders and the enabled mods, and answers which week is
 * current. reloadWeekFiles gathers the source folders; each candidate goes through readWeek, which
 * parses and builds it, and then keep, which filters it by mode and records it. Two statics hold
 * the result: weeksList gives the order and weeksLoaded finds a week by name. getWeekFileName and
 * getCurrentWeek read them using the play state's week index, so a reload must come first.
 * setDirectoryFromWeek then makes the week's mod the current one.
 */
#include "backend/WeekData.h"

#include "backend/ContentFile.h"
#include "backend/CoolUtil.h"
#include "backend/FieldKinds.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/PlayStateView.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

using runtime::Dynamic;

// Keyed by file name without ".json". The map sorts its keys, so the display order lives in
// weeksList alone.
std::map<std::string, runtime::Ref<WeekData>> WeekData::weeksLoaded;
runtime::Ref<runtime::ArrayBase> WeekData::weeksList = Records::stringList({});

// A fresh launch has read no weeks.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  WeekData::weeksList = Records::stringList({});
  WeekData::weeksLoaded.clear();
});

namespace {

Dynamic list(std::vector<Dynamic> items) { return runtime::make<runtime::Array>(std::move(items)); }
// Builds a new list on each call, so that editing one song's colour in a new week leaves the
// others and freeplayColor alone.
Dynamic purple() { return list({146, 113, 253}); }
Dynamic songEntry(const char* name) { return list({name, "dad", purple()}); }

}  // namespace

// Takes the fields as they are, with no defaults: a missing key stays null in the Dynamic members.
// The folder is left empty here and is filled in by readWeek for mod weeks.
WeekData::WeekData(const Dynamic& weekFile, std::string fileName) : fileName(std::move(fileName)) {
  songs = Records::get(weekFile, "songs");
  weekCharacters = Records::get(weekFile, "weekCharacters");
  weekBackground = Records::get(weekFile, "weekBackground");
  weekBefore = Records::get(weekFile, "weekBefore");
  storyName = Records::get(weekFile, "storyName");
  weekName = Records::get(weekFile, "weekName");
  freeplayColor = Records::get(weekFile, "freeplayColor");
  // The flag conversion follows the value's type: the tests show the text "true" reading as false
  // and the number 2.5 as true.
  startUnlocked = Records::flag(Records::get(weekFile, "startUnlocked"));
  hiddenUntilUnlocked = Records::flag(Records::get(weekFile, "hiddenUntilUnlocked"));
  hideStoryMode = Records::flag(Records::get(weekFile, "hideStoryMode"));
  hideFreeplay = Records::flag(Records::get(weekFile, "hideFreeplay"));
  difficulties = Records::get(weekFile, "difficulties");
}

Dynamic WeekData::createWeekFile() {
  auto week = runtime::make<runtime::Anon>();
  // The order the week editor saves a new week in.
  week->setField("songs", list({songEntry("Tumblewick"), songEntry("Fresh"), songEntry("Skirmel Feud")}));
  week->setField("hiddenUntilUnlocked", false);
  week->setField("hideFreeplay", false);
  week->setField("weekBackground", "stage");
  week->setField("difficulties", "");
  week->setField("weekCharacters", list({"dad", "bf", "gf"}));
  week->setField("storyName", "Your New Week");
  week->setField("weekName", "Custom Week");
  week->setField("freeplayColor", purple());
  week->setField("hideStoryMode", false);
  week->setField("weekBefore", "tutorial");
  week->setField("startUnlocked", true);
  return week;
}

Dynamic WeekData::getWeekFile(std::string_view path) {
  // The path may come from a script through the registered method, so it is checked here as well
  // as by the loader's name checks.
  if (!SafePath::check(path, "week")) return Dynamic();
  Dynamic file = ContentFile::record(path);
  using Kind = FieldKinds::Kind;
  if (!file.isNull())
    FieldKinds::check(file, "Week file", path,
                      {{"songs", Kind::List},
                       {"weekCharacters", Kind::List},
                       {"weekBackground", Kind::Text},
                       {"weekBefore", Kind::Text},
                       {"storyName", Kind::Text},
                       {"weekName", Kind::Text},
                       {"freeplayColor", Kind::List},
                       {"startUnlocked", Kind::Bool},
                       {"hiddenUntilUnlocked", Kind::Bool},
                       {"hideStoryMode", Kind::Bool},
                       {"hideFreeplay", Kind::Bool},
                       {"difficulties", Kind::Text}});
  return file;
}

runtime::Ref<WeekData> WeekData::readWeek(std::string_view name, std::string_view path, std::string_view sourceFolder,
                                          bool fromMod) {
  Dynamic file = getWeekFile(path);
  if (file.isNull()) return nullptr;
  // The week keeps the name it was looked up by, which is the key that keep stores it under.
  auto week = runtime::make<WeekData>(file, std::string(name));
  // "mods/<folder>/" names the mod the week came from.
  if (fromMod && sourceFolder.size() > 6) week->folder = std::string(sourceFolder.substr(5, sourceFolder.size() - 6));
  return week;
}

// A week hidden in the chosen mode enters neither the map nor the list. Its name therefore stays
// free, and a later folder with the same week file can still supply it.
void WeekData::keep(const runtime::Ref<WeekData>& week, bool storyMode) {
  if (storyMode ? week->hideStoryMode : week->hideFreeplay) return;
  weeksLoaded[week->fileName] = week;
  weeksList->push(Dynamic(week->fileName));
}

// Runs in two passes. The first follows the game's own week list and looks for each name in every
// source; the second walks the sources one by one and adds what is left. A name already kept is
// skipped, so the earliest acceptable source wins.
void WeekData::reloadWeekFiles(bool storyMode) {
  // Assigns a new list instead of emptying the old one, so a holder of the earlier list keeps its
  // contents.
  weeksList = Records::stringList({});
  weeksLoaded.clear();
  // The first baseFolderCount entries must stay the base folders, because the index decides
  // whether a week belongs to a mod. Enabled mods follow from index 2 in their listed order.
  std::vector<std::string> sources = {"mods/", "assets/"};
  for (const std::string& mod : Mods::parseList().enabled) sources.push_back("mods/" + mod + "/");

  // A list cut short or filled with junk names weeks that have no file; each is told.
  auto namesNoWeek = [](const std::string& list, const std::string& name) {
    runtime::traceDamagedFile(list, "names a week with no file: \"" + runtime::traceSnippet(name) + "\"");
  };
  const std::string baseList = "assets/weeks/weekList.txt";
  for (const std::string& name : ContentFile::lines(baseList)) {
    if (!SafePath::check(name, "week")) continue;
    bool found = false;
    for (size_t i = 0; i < sources.size(); ++i) {
      const std::string path = sources[i] + "weeks/" + name + ".json";
      // Existence is noted before the skip below, and separately from loading. A hidden,
      // unreadable or repeated week is thus not reported as having no file.
      found = found || GameFiles::exists(path);
      if (weeksLoaded.count(name)) continue;
      // Indexes 0 and 1 are "mods/" and "assets/", whose weeks keep an empty folder; from 2 on the
      // week is tagged with its mod.
      auto week = readWeek(name, path, sources[i], i >= baseFolderCount);
      if (week) keep(week, storyMode);
    }
    if (!found) namesNoWeek(baseList, name);
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    std::string folder = sources[i] + "weeks/";
    if (!GameFiles::exists(folder)) continue;
    const std::string list = folder + "weekList.txt";
    // The folder's own list is handled before its directory entries, so listed weeks keep the
    // author's order and unlisted ones come after them.
    for (const std::string& name : ContentFile::lines(list)) {
      std::string path = folder + name + ".json";
      // A refused name is passed over before the file test, so no path built from it is looked up.
      if (!SafePath::check(name, "week")) continue;
      if (GameFiles::exists(path))
        addWeek(name, path, sources[i], static_cast<int>(i), baseFolderCount);
      else
        namesNoWeek(list, name);
    }
    for (const std::string& entry : GameFiles::listDirectory(folder)) {
      std::string path = folder + entry;
      // Cuts just the five characters of ".json", so "v1.2.json" gives the name "v1.2". The
      // directory test keeps out a folder that happens to be called "folder.json".
      if (!GameFiles::isDirectory(path) && entry.ends_with(".json"))
        addWeek(entry.substr(0, entry.size() - 5), path, sources[i], static_cast<int>(i), baseFolderCount);
    }
  }
}

// Adds one week unless its name is already loaded. The base folder count is a parameter, so a
// script caller can decide from which index a source counts as a mod.
void WeekData::addWeek(std::string_view name, std::string_view path, std::string_view sourceFolder, int index,
                       int baseFolders) {
  if (weeksLoaded.count(std::string(name))) return;
  auto week = readWeek(name, path, sourceFolder, index >= baseFolders);
  // The mode comes from the play state here, while the first pass uses the argument of
  // reloadWeekFiles; the two can differ within one reload.
  if (week) keep(week, PlayStateView::current().isStoryMode());
}

std::optional<std::string> WeekData::getWeekFileName() {
  int index = PlayStateView::current().storyWeek();
  // The list can be replaced by a script, so both a null list and an index outside it are handled.
  // With an empty list even index 0 gives no name.
  if (!weeksList || index < 0 || index >= weeksList->length()) return std::nullopt;
  return weeksList->at(index).toString();
}

runtime::Ref<WeekData> WeekData::getCurrentWeek() {
  auto name = getWeekFileName();
  if (!name) return nullptr;
  // The list and the map can be changed separately from scripts, so a listed name may have no
  // week. find reports that as null, where the index operator would insert an empty entry.
  auto it = weeksLoaded.find(*name);
  return it == weeksLoaded.end() ? nullptr : it->second;
}

void WeekData::setDirectoryFromWeek(const WeekData* week) {
  // Cleared first, so that a null week or one from a base folder ends with no mod selected instead
  // of the previous one.
  Mods::currentModDirectory.clear();
  if (week && !week->folder.empty()) Mods::currentModDirectory = week->folder;
}

}  // namespace backend

VORTA_REGISTER(backend::WeekData, "backend.WeekData", runtime::Object) {
  using backend::WeekData;
  using runtime::Dynamic;
  b.ctor<Dynamic, std::string>()
      .field("folder", &WeekData::folder)
      .field("songs", &WeekData::songs)
      .field("weekCharacters", &WeekData::weekCharacters)
      .field("weekBackground", &WeekData::weekBackground)
      .field("weekBefore", &WeekData::weekBefore)
      .field("storyName", &WeekData::storyName)
      .field("weekName", &WeekData::weekName)
      .field("freeplayColor", &WeekData::freeplayColor)
      .field("startUnlocked", &WeekData::startUnlocked)
      .field("hiddenUntilUnlocked", &WeekData::hiddenUntilUnlocked)
      .field("hideStoryMode", &WeekData::hideStoryMode)
      .field("hideFreeplay", &WeekData::hideFreeplay)
      .field("difficulties", &WeekData::difficulties)
      .field("fileName", &WeekData::fileName)
      // A copy of the loaded weeks by file name; the week objects are the live ones.
      .staticProp(
          "weeksLoaded",
          [] {
            // Adding or removing keys in the returned map does not affect the loader; a script
            // must assign the map back for that.
            auto map = runtime::make<runtime::haxe::ds::StringMap>();
            for (const auto& [name, week] : WeekData::weeksLoaded)
              map->set(Dynamic(name), Dynamic(static_cast<runtime::Object*>(week.get())));
            return Dynamic(map);
          },
          // Replaces the loaded weeks with the week objects of a map (anything else empties it).
          [](const Dynamic& v) {
            // weeksList is not touched here, so the order list may afterwards name weeks that are
            // no longer loaded. Entries are stored under the map's keys, which need not equal each
            // week's fileName.
            WeekData::weeksLoaded.clear();
            auto* map = v.as<runtime::haxe::IMap>();
            if (!map) return;
            for (const Dynamic& key : map->keyList())
              if (auto* week = map->get(key).as<WeekData>())
                WeekData::weeksLoaded[key.toString()] = runtime::Ref<WeekData>(week);
          })
      .staticField("weeksList", &WeekData::weeksList)
      .staticMethod("createWeekFile", &WeekData::createWeekFile)
      .staticMethod("reloadWeekFiles", [](Dynamic story) { WeekData::reloadWeekFiles(story.truthy()); })
      .staticMethod("addWeek", [](std::string name, std::string path, std::string source, int index,
                                  int base) { WeekData::addWeek(name, path, source, index, base); })
      .staticMethod("getWeekFile", [](std::string path) { return WeekData::getWeekFile(path); })
      .staticMethod("getWeekFileName", []() { return backend::Records::optionalText(WeekData::getWeekFileName()); })
      .staticMethod("getCurrentWeek", &WeekData::getCurrentWeek)
      .staticMethod("setDirectoryFromWeek", [](Dynamic week) { WeekData::setDirectoryFromWeek(week.as<WeekData>()); });
}
