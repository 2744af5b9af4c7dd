#pragma once
// A mod in the fuzzed game folder whose files lead outside it: a link and a hard link to
// the secret beside the game folder, and a named pipe named like a text file. Scripts
// that read them must get a refusal, never the secret, and never wait on the pipe.
#include <sys/stat.h>

#include <filesystem>

namespace fuzzing {

inline void makeModLinks(const std::filesystem::path& game, const std::filesystem::path& secret) {
  const std::filesystem::path mod = game / "mods/m";
  std::error_code ec;
  std::filesystem::create_directories(mod, ec);
  std::filesystem::create_symlink(secret, mod / "away.txt", ec);
  std::filesystem::create_hard_link(secret, mod / "hard.txt", ec);  // fails across file systems
  ::mkfifo((mod / "pipe.txt").c_str(), 0600);
}

}  // namespace fuzzing
