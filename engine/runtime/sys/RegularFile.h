#pragma once
// Files the engine decodes (pictures, sounds, fonts, videos, asset text) are opened only
// when they are regular files: opening a named pipe blocks until something writes to
// it, so a pipe named like a song would hang the game, and a device could be endless.
#include <string>

namespace runtime::sys {

class RegularFile {
 public:
  // True for an existing regular file (links followed); otherwise false with the reason.
  static bool check(const std::string& path, std::string& error);
};

}  // namespace runtime::sys
