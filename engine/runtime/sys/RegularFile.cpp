#include "runtime/sys/RegularFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace runtime::sys {

bool RegularFile::check(const std::string& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file: " + path;
    return false;
  }
  return true;
}

}  // namespace runtime::sys
