#pragma once
// Files that must never be left half written (saves, the mod list): the whole text goes
// to a temporary file named for this process, is synced, then renamed over the target,
// so a crash or a kill leaves the old file or the new one. A kill between the write and
// the rename leaves the temporary file; `removeStale` clears those of dead processes.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace runtime::sys {

class AtomicFile {
 public:
  // False with the reason when the text could not be written; the target is unchanged.
  // The file gets the given permissions (private by default).
  static bool write(const std::filesystem::path& target, const std::string& text, std::string& error,
                    mode_t mode = 0600);
  // Removes the "<name>.<pid>.tmp" files in the folder left by processes that are gone.
  static void removeStale(const std::filesystem::path& folder);
  // The temporary file this process writes for the target.
  static std::filesystem::path temporaryFor(const std::filesystem::path& target);
};

}  // namespace runtime::sys
