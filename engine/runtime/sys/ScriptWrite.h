#pragma once
// How a script's write reaches the disk, once its path has passed Sandbox::checkWrite,
// for every write route of both hosts. A file is never written through a name it shares:
// a whole-file write goes to a new temporary file beside it that is renamed over the
// name, so a hard link to a file elsewhere keeps its bytes and the mod's name gets a file
// of its own. A write in place (appending, Lua's "r+") opens the file without following
// a link and without waiting, and takes only a regular file with no other name. Named
// pipes, devices and folders are refused at once. Every write first asks DiskQuota.
// Refusals raise a ScriptError "<action>: refused "<path>": <why>"; `shown` is the
// path as the script gave it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace runtime::sys {

class ScriptWrite {
 public:
  // Replaces the file with `content` for the running script's mod. The folder must exist.
  static void replace(const std::filesystem::path& target, std::string_view shown, std::string_view content,
                      std::string_view action);
  // An open descriptor for writing in place (O_APPEND and O_CREAT may be in `flags`,
  // with read access or without); -1 with the reason when the file cannot be opened
  // (missing, no permission), which is no refusal.
  static int openInPlace(const std::filesystem::path& target, std::string_view shown, int flags,
                         std::string_view action, std::string& error);
  // The temporary file of a file written over time and put in place by `finish`; -1
  // with the reason when it cannot be made (its folder is missing).
  static int openReplacement(const std::filesystem::path& target, std::string_view shown, std::string_view action,
                             std::string& error);
  // Puts the replacement in place (the descriptor is closed); the bytes it holds are
  // charged by `charge` as they are written; what the old file held is freed.
  static bool finish(int fd, const std::filesystem::path& target, const std::string& owner, std::string& error);
  // Asks the owner's quota for bytes about to be written; raises the refusal when spent.
  static void charge(const std::string& owner, std::int64_t bytes, std::string_view shown);
};

}  // namespace runtime::sys
