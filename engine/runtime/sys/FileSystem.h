#pragma once
// The language's sys.FileSystem for scripts. Every path goes through Sandbox: reads
// inside the game folder, changes inside its mods folder. Queries never throw (a
// refused path is traced and answers no); a missing or refused path for an operation
// that needs one raises a ScriptError naming it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime::sys {

class FileSystem {
 public:
  static bool exists(std::string_view path);
  static bool isDirectory(std::string_view path);  // false when missing
  // Entry names, sorted.
  static std::vector<std::string> readDirectory(std::string_view path);
  // With every missing parent.
  static void createDirectory(std::string_view path);
  static void deleteFile(std::string_view path);
  // Only an empty folder.
  static void deleteDirectory(std::string_view path);
  static void rename(std::string_view path, std::string_view newPath);
  // {gid, uid, atime, mtime, ctime (Dates), size, dev, ino, nlink, rdev, mode}
  static Dynamic stat(std::string_view path);
  // The resolved absolute path (links followed); nothing when the path does not exist.
  static std::optional<std::string> fullPath(std::string_view path);
  // The working folder joined with a relative path, normalised; an absolute one as is.
  static std::string absolutePath(std::string_view path);
};

}  // namespace runtime::sys
