#pragma once
// The mods folder "mods/" and the mod list "modsList.txt": which subfolders are mods,
// which are enabled and in what order, the current mod and the global mods, and each
// mod's pack file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace backend {

// The mod list read back, each list in file order.
struct ParsedModList {
  std::vector<std::string> enabled;
  std::vector<std::string> disabled;
  std::vector<std::string> all;
};

class Mods {
 public:
  static std::string currentModDirectory;
  static runtime::Ref<runtime::ArrayBase> ignoreModFolders;
  static runtime::Ref<runtime::ArrayBase> globalMods;
  static bool updatedOnState;

  static constexpr const char* listFile = "modsList.txt";

  static runtime::Ref<runtime::ArrayBase> getGlobalMods() { return globalMods; }
  static runtime::Ref<runtime::ArrayBase> pushGlobalMods();
  static std::vector<std::string> getModDirectories();
  static std::vector<std::string> mergeAllTextsNamed(std::string_view fileName,
                                                     std::optional<std::string_view> assetFolder = {},
                                                     bool allowDuplicates = false,
                                                     std::string_view scriptAction = {});
  static std::vector<std::string> directoriesWithFile(std::string_view basePath, std::string_view fileName,
                                                      bool includeMods = true);
  // The parsed "pack.json" of a mod (none means the current mod), or null.
  static runtime::Dynamic getPack(std::optional<std::string_view> folder = {});
  static ParsedModList parseList();
  static void updateModList();
  static void loadTopMod();

  // Names in the list static, tolerant of a script having assigned null.
  static std::vector<std::string> globalModNames();
  static bool isIgnoredFolder(std::string_view name);
};

}  // namespace backend
