#pragma once
// The file-system calls of the content layer, relative to the working folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class GameFiles {
 public:
  static bool exists(std::string_view path);  // a file or a folder
  static bool isDirectory(std::string_view path);
  // The whole file as text. A missing or unreadable file raises a runtime::ScriptError
  // whose text is "[file_contents," + path + "]".
  static std::string readText(std::string_view path);
  // The same for a file a mod supplies: nothing, after a trace line naming the file
  // and the reason (a folder, a named pipe, unreadable), instead of an error.
  static std::optional<std::string> tryReadText(std::string_view path);
  // Entry names of a folder in the order the file system gives them; empty when the
  // folder does not exist.
  static std::vector<std::string> listDirectory(std::string_view path);
  // Replaces the file with the text through a temporary file and a rename, so a failed
  // write never leaves the old file truncated. Returns false (with the reason in
  // `error`) when the file could not be written.
  static bool replaceText(std::string_view path, std::string_view text, std::string& error);
};

}  // namespace backend
