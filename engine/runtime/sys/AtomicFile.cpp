#include "runtime/sys/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

// Whether the process still has the file open: the writer of a temporary file holds it
// from its making to its rename, so one that does is writing it now. A process the
// system will not show us (another user's) is taken to hold it.
bool holdsOpen(pid_t pid, const fs::path& file) {
  struct stat wanted {};
  if (::stat(file.c_str(), &wanted) != 0) return false;
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  fs::directory_iterator it(fds, ec);
  if (ec) return ec != std::errc::no_such_file_or_directory;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return true;
    struct stat open {};
    if (::stat(it->path().c_str(), &open) == 0 && open.st_dev == wanted.st_dev && open.st_ino == wanted.st_ino)
      return true;
  }
  return false;
}

void removeStaleIn(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = writerOf(name);
    if (pid == 0 || pid == ::getpid() || holdsOpen(pid, it->path())) continue;
    std::error_code removeError;
    if (it->is_regular_file(removeError) && !it->is_symlink(removeError)) fs::remove(it->path(), removeError);
  }
}

}  // namespace

fs::path AtomicFile::temporaryFor(const fs::path& target) {
  // Named for this process, so two copies of the game never write the same one.
  fs::path temp = target;
  temp += "." + std::to_string(::getpid()) + ".tmp";
  return temp;
}

int AtomicFile::createTemporary(const fs::path& target, mode_t mode, std::string& error) {
  const fs::path temp = temporaryFor(target);
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) error = std::strerror(errno);
  return fd;
}

bool AtomicFile::commit(int fd, const fs::path& target, std::string& error) {
  const fs::path temp = temporaryFor(target);
  if (::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // Renamed while still open: a sweep by another copy of the game sees the name held
  // for as long as it exists.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  ::close(fd);  // synced already: the bytes are on the disk
  syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
  return true;
}

bool AtomicFile::write(const fs::path& target, const std::string& text, std::string& error, mode_t mode) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  int fd = createTemporary(target, mode, error);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(temporaryFor(target).c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return commit(fd, target, error);
}

void AtomicFile::removeStale(const fs::path& folder, bool below) {
  removeStaleIn(folder);
  if (!below) return;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) removeStaleIn(it->path());
  }
}

}  // namespace runtime::sys
