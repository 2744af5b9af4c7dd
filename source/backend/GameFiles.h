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
  // The whole file as text, read by the one reader (runtime::sys::RegularFile): only a
  // regular file, at most RegularFile::kTextLimit bytes, never waiting on a pipe. When a
  // script named the file, `scriptAction` is the function it called and the file is read
  // through the scripts' path check (a link or hard link out of the game folder is
  // refused). A file that is there but cannot be read gets a trace line naming it and
  // why; then, as for a missing file, a runtime::ScriptError "[file_contents," + path + "]".
  static std::string readText(std::string_view path, std::string_view scriptAction = {});
  // The same for a file whose absence the caller can live with: nothing, after a trace
  // line naming the file and the reason, instead of the error.
  static std::optional<std::string> tryReadText(std::string_view path, std::string_view scriptAction = {});
  // Entry names of a folder in the order the file system gives them; empty when the
  // folder does not exist.
  static std::vector<std::string> listDirectory(std::string_view path);
  // Replaces the file with the text through a temporary file and a rename, so a failed
  // write never leaves the old file truncated. Returns false (with the reason in
  // `error`) when the file could not be written.
  static bool replaceText(std::string_view path, std::string_view text, std::string& error);
  // A kill while the mod list or a script's file was being written leaves its temporary
  // file beside it: those in the game folder and below mods/ that no running copy of the
  // game is writing go. Run once at start, before anything is written.
  static void removeStaleWrites();
};

}  // namespace backend
