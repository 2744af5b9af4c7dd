#pragma once
// Where script file access may write and delete: sys.io.File and sys.FileSystem check
// every write, delete and rename against this root (the working folder when the
// program starts), after resolving "..", and symbolic links, so a script cannot reach
// outside the game's folder. Reading is not limited. The game's own C++ code uses
// std::filesystem directly and is not affected.
#include <filesystem>
#include <string>
#include <string_view>

namespace runtime::sys {

class Sandbox {
 public:
  static const std::filesystem::path& root();
  // An empty root lifts the limit (tools that edit files anywhere).
  static void setRoot(const std::filesystem::path& root);
  // The resolved path when it lies strictly inside the root; otherwise a ScriptError
  // naming the action, the path and the reason.
  static std::filesystem::path checkWrite(std::string_view path, std::string_view action);
  // The resolved path when a script may read it; otherwise a ScriptError as above.
  static std::filesystem::path checkRead(std::string_view path, std::string_view action);
};

}  // namespace runtime::sys
