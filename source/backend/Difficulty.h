#pragma once
// The difficulty names currently offered, the defaults, and chart-name suffixes.
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace backend {

class Difficulty {
 public:
  static runtime::Ref<runtime::ArrayBase> defaultList;
  static runtime::Ref<runtime::ArrayBase> list;
  static std::string defaultDifficulty;

  // "-" + the name in song-path form, "" for the default difficulty. An index outside
  // the list (none means the play state's storyDifficulty) gives the default's "".
  static std::string getFilePath(std::optional<int> index = {});
  // Takes the list from a week's "difficulties" (none means the current week).
  static void loadFromWeek(const runtime::Dynamic& week = {});
  static void resetList();
  static void copyFrom(const std::vector<std::string>& names);
  // The name at an index (none means storyDifficulty), or none outside the list.
  static std::optional<std::string> getString(std::optional<int> index = {});
  static std::string getDefault() { return defaultDifficulty; }
};

}  // namespace backend
