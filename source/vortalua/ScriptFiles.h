#pragma once
// Where scripts may touch files. Writes and deletes stay inside the game folder's
// "mods/", checked on the resolved path (so "..", absolute paths and links cannot leave
// it); reads and listings refuse a ".." step. An asset library prefix ("shared:") names
// no folder and is dropped first.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vortalua {

class ScriptFiles {
 public:
  // The resolved path of a file a script may write or delete, or nothing with the reason.
  static std::optional<std::filesystem::path> writable(std::string_view path, std::string& why);
  // False for a path with a ".." step (or a NUL byte).
  static bool readable(std::string_view path);
  // The path without an asset library prefix ("shared:assets/x" is "assets/x").
  static std::string withoutLibrary(std::string_view path);
  // The same checks as script errors naming the action, for the interpreted scripts'
  // file classes: the path to use, or a thrown error.
  static std::string checkWrite(std::string_view path, std::string_view action);
  static std::string checkRead(std::string_view path, std::string_view action);
};

}  // namespace vortalua
