#pragma once
// Where Lua scripts may touch files, on the runtime's one path check (Sandbox): reads
// land inside the game folder, writes and deletes inside its "mods/" folder, judged on
// the real path (links followed). Script saves keep to a folder of their own below the
// game's save folder and never name the game's own saves. An asset library prefix
// ("shared:") names no folder and is dropped first.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vortalua {

class ScriptFiles {
 public:
  // The resolved path of a file a script may read, or nothing after a red trace line
  // naming the function, the path and the reason.
  static std::optional<std::filesystem::path> readable(std::string_view path, std::string_view function);
  // The resolved path of a file a script may write or delete, or nothing with the reason.
  static std::optional<std::filesystem::path> writable(std::string_view path, std::string& why);
  // The path without an asset library prefix ("shared:assets/x" is "assets/x").
  static std::string withoutLibrary(std::string_view path);
};

}  // namespace vortalua
