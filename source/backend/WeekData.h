#pragma once
// One loaded week file, and the loader that builds the week list from the game's
// "weeks/" folder, the mods folder's and every enabled mod's.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace backend {

class WeekData : public runtime::Object {
  VORTA_CLASS(WeekData)
  WeekData(const runtime::Dynamic& weekFile, std::string fileName);

  std::string folder;
  runtime::Dynamic songs;
  runtime::Dynamic weekCharacters;
  runtime::Dynamic weekBackground;
  runtime::Dynamic weekBefore;
  runtime::Dynamic storyName;
  runtime::Dynamic weekName;
  runtime::Dynamic freeplayColor;
  bool startUnlocked = false;
  bool hiddenUntilUnlocked = false;
  bool hideStoryMode = false;
  bool hideFreeplay = false;
  runtime::Dynamic difficulties;
  std::string fileName;

  static std::map<std::string, runtime::Ref<WeekData>> weeksLoaded;
  static runtime::Ref<runtime::ArrayBase> weeksList;

  static constexpr int baseFolderCount = 2;

  static runtime::Dynamic createWeekFile();
  static void reloadWeekFiles(bool storyMode = false);
  static void addWeek(std::string_view name, std::string_view path, std::string_view sourceFolder, int index,
                      int baseFolders);
  // The parsed week file, or null when it is missing or empty; a broken file raises.
  static runtime::Dynamic getWeekFile(std::string_view path);
  static std::optional<std::string> getWeekFileName();
  static runtime::Ref<WeekData> getCurrentWeek();
  static void setDirectoryFromWeek(const WeekData* week = nullptr);

 private:
  // Reads and builds a week, or null; a broken file is skipped with a trace line so
  // one mod's mistake hides nobody else's weeks.
  static runtime::Ref<WeekData> readWeek(std::string_view name, std::string_view path, std::string_view sourceFolder,
                                         bool fromMod);
  static void keep(const runtime::Ref<WeekData>& week, bool storyMode);
};

}  // namespace backend
