#pragma once
// Files that must never be left half written (saves, the mod list): the whole text goes
// to a temporary file named for this process, is synced, then renamed over the target,
// so a crash or a kill leaves the old file or the new one. A kill between the write and
// the rename leaves the temporary file; `removeStale` clears those no copy is writing.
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
  // Removes the "<name>.<pid>.tmp" files in the folder that no other running copy of
  // the game is writing: one is kept only while its process still has it open (a copy
  // of the game holds its temporary file open until the rename); those of processes
  // that are gone, or whose number now belongs to another program, go. With `below`,
  // the folders inside it too (links not followed).
  static void removeStale(const std::filesystem::path& folder, bool below = false);
  // The temporary file this process writes for the target.
  static std::filesystem::path temporaryFor(const std::filesystem::path& target);
  // Makes the temporary file for the target, new and empty (whatever had its name is
  // unlinked first, so a planted link or hard link is never written through); an open
  // descriptor, or -1 with the reason.
  static int createTemporary(const std::filesystem::path& target, mode_t mode, std::string& error);
  // Syncs and closes the descriptor and renames the temporary file over the target;
  // on failure the temporary file is removed and the target is unchanged.
  static bool commit(int fd, const std::filesystem::path& target, std::string& error);
};

}  // namespace runtime::sys
