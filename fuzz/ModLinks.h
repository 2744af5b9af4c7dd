#pragma once
// A mod in the fuzzed game folder whose files lead outside it: a link and a hard link to
// the secret beside the game folder, and a named pipe, each named like a text file, a
// shader and a frame list. Scripts that read them must get a refusal, never the secret,
// and never wait on the pipe.
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fuzzing {

inline void makeModLinks(const std::filesystem::path& game, const std::filesystem::path& secret) {
  const struct {
    const char* folder;
    const char* extension;
  } kinds[] = {{"mods/m", ".txt"}, {"mods/shaders", ".frag"}, {"mods/images", ".xml"}};
  for (const auto& kind : kinds) {
    const std::filesystem::path mod = game / kind.folder;
    std::error_code ec;
    std::filesystem::create_directories(mod, ec);
    std::filesystem::create_symlink(secret, mod / (std::string("away") + kind.extension), ec);
    // Fails across file systems.
    std::filesystem::create_hard_link(secret, mod / (std::string("hard") + kind.extension), ec);
    ::mkfifo((mod / (std::string("pipe") + kind.extension)).c_str(), 0600);
  }
}

}  // namespace fuzzing
