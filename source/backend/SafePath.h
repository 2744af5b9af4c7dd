#pragma once
// Names that shape file paths (song, mod, week, stage, skin and note-type names) come
// from files that mods write. Every path the game builds from them is checked here so
// nothing outside the game's folders is read or written.
#include <string_view>

namespace backend {

class SafePath {
 public:
  // True for a relative path that stays below its root: no ".." segment, no leading
  // slash or backslash, no drive letter, no NUL byte. Sub-folders ("week1/bf") are fine.
  static bool isSafe(std::string_view path);
  // isSafe, writing a trace line naming the refused path and what it was for.
  static bool check(std::string_view path, std::string_view what);
  // A mod folder name: one safe path segment that "modsList.txt" can hold faithfully
  // (no "/", "\\", "|" or line break).
  static bool isModFolderName(std::string_view name);
};

}  // namespace backend
