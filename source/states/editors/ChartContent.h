#pragma once
// What the chart editor's lists offer, gathered from the game's assets and the mods:
// characters, stages, note types and custom events, and a character's health icon.
#include <string>
#include <utility>
#include <vector>

namespace states::editors {

class ChartContent {
 public:
  // The names of the list file first (merged over the game and the mods), then the
  // JSON files of the folders, each once. Characters skip "-dead" files; stages fall
  // back to "stage" when none is found.
  static std::vector<std::string> characters();
  static std::vector<std::string> stages();
  // The built-in note types, then the script or text files of the note-type folders.
  static std::vector<std::string> noteTypes(const std::vector<std::string>& builtIn);
  // [name, description] of every ".txt" of the custom-event folders; a file that cannot
  // be read is skipped.
  static std::vector<std::pair<std::string, std::string>> customEvents();
  // The "healthicon" of the character's file (mods, then assets, then the default
  // character); "face" when no file reads or the member is missing.
  static std::string healthIcon(const std::string& character);

 private:
  static std::vector<std::string> namedFiles(const char* folder, const char* listFile, bool skipDead,
                                             bool seedWithList);
};

}  // namespace states::editors
