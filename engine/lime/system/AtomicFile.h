#pragma once
// Writing a whole file so that it is never left half written: the text goes to a
// temporary file beside the target, is synced, and is renamed over the target.
#include <string>
#include <sys/types.h>

namespace lime::system {

class AtomicFile {
 public:
  // Creates the target's folder when missing. On failure, `error` says why and the old
  // file (if any) is untouched.
  static bool write(const std::string& target, const std::string& text, std::string& error, mode_t mode = 0600);
};

}  // namespace lime::system
