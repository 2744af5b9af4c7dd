#include "runtime/sys/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace runtime::sys {

namespace fs = std::filesystem;

namespace {

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process id in "<name>.<pid>.tmp"; 0 when the name is not of that form.
pid_t writerOf(const std::string& name) {
  constexpr std::string_view suffix = ".tmp";
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return 0;
  const std::string_view stem(name.data(), name.size() - suffix.size());
  const size_t dot = stem.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == stem.size()) return 0;
  long pid = 0;
  const char* first = stem.data() + dot + 1;
  const char* last = stem.data() + stem.size();
  auto [end, ec] = std::from_chars(first, last, pid);
  if (ec != std::errc() || end != last || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

fs::path AtomicFile::temporaryFor(const fs::path& target) {
  // Named for this process, so two copies of the game never write the same one.
  fs::path temp = target;
  temp += "." + std::to_string(::getpid()) + ".tmp";
  return temp;
}

bool AtomicFile::write(const fs::path& target, const std::string& text, std::string& error, mode_t mode) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  const fs::path temp = temporaryFor(target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
  return true;
}

void AtomicFile::removeStale(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = writerOf(name);
    if (pid == 0 || pid == ::getpid()) continue;
    // A process that still runs may be writing it right now.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
  }
}

}  // namespace runtime::sys
