#pragma once
// Names that shape file paths (song, mod, week, stage, skin and note-type names) come
// from files that mods write. This judges the spelling of such a name before a path is
// built from it, so a name cannot climb out of the folder it is put in. It never judges
// a path about to be opened: links are not followed here. Files are opened only through
// backend::GameFiles, whose reads use the one reader (runtime::sys::RegularFile), and a
// file a script names is read through runtime::sys::Sandbox (its real place, links and
// hard links included), by passing the script's function to GameFiles' reads.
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
