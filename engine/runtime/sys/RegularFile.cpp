/*
 * Opens a path for reading, judges the open descriptor, and then hands the content out as a
 * string, a stdio stream or the descriptor itself. A failure at any step goes through fail, which
 * closes the descriptor and keeps the reason, so ok() and error() tell the outcome. The object
 * owns the descriptor until it is closed, moved or released.
 */
#include "runtime/sys/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "runtime/WorkBudget.h"
#include "runtime/sys/Sandbox.h"

namespace runtime::sys {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe";
  if (S_ISSOCK(mode)) return "it is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  return "it is no plain file";
}

// The shift drops the fraction: 1.5 MiB is shown as "1 MiB".
std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

RegularFile::RegularFile(const std::string& path, Follow follow, std::uint64_t cap) : path_(path) {
  // O_CLOEXEC keeps the descriptor from being inherited by a program the process starts.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  if (follow == Follow::NoFinalLink) flags |= O_NOFOLLOW;
  fd_ = ::open(path.c_str(), flags);
  if (fd_ < 0) {
    // ELOOP means "the final name is a link" only under O_NOFOLLOW; otherwise it stands for a
    // chain of links too long to follow, and the system's own text is used.
    fail(errno == ELOOP && follow == Follow::NoFinalLink ? "cannot open " + path + ": it is a link"
                                                         : "cannot open " + path + ": " + std::strerror(errno));
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    fail("cannot open " + path + ": " + std::strerror(errno));
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    fail("not a regular file: " + path + " (" + kindOf(info.st_mode) + ")");
    return;
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  links_ = static_cast<std::uint64_t>(info.st_nlink);
  // Outside a script call `cap` is not applied either; only the limit given to readAll then bounds
  // the size.
  if (!WorkBudget::running()) return;
  std::string why = Sandbox::judgeOpen(fd_, path, links_);
  if (why.empty() && size_ > cap) why = tooLarge(path, size_, cap);
  if (why.empty()) return;
  // error_ gets the full line and refusal_ the bare reason, since Sandbox::openRead puts its own
  // `refused "<path>"` in front.
  fail("refused \"" + path + "\": " + why);
  refusal_ = std::move(why);
}

RegularFile::~RegularFile() { close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      links_(other.links_),
      error_(std::move(other.error_)),
      refusal_(std::move(other.refusal_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  // Without this test, moving an object onto itself would close its own file.
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    links_ = other.links_;
    error_ = std::move(other.error_);
    refusal_ = std::move(other.refusal_);
  }
  return *this;
}

void RegularFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RegularFile::fail(std::string why) {
  close();
  error_ = std::move(why);
}

std::optional<std::string> RegularFile::readAll(std::uint64_t limit) {
  if (!ok()) return std::nullopt;
  // Tested before the string is allocated, so an oversized file costs no memory.
  if (size_ > limit) {
    fail(tooLarge(path_, size_, limit));
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size_), '\0');
  size_t have = 0;
  // A file that grows while it is read gets no further than the bound either. Past the
  // size taken at the open, the rest is read into a small buffer and appended, so the
  // text of a file that did not grow (nearly every one) is held in just its size.
  char more[16384];
  // A file of 5 bytes at the open that has since grown to 40005 fills `text` in the first round;
  // the other 40000 arrive through `more`, at most 16384 a round. With a limit of 40010, the room
  // shrinks to what is left below it.
  for (;;) {
    const bool past = have == text.size();
    if (past && text.size() >= limit) break;
    char* into = past ? more : text.data() + have;
    const size_t room =
        past ? static_cast<size_t>(std::min<std::uint64_t>(sizeof more, limit - text.size())) : text.size() - have;
    const ssize_t got = ::read(fd_, into, room);
    if (got == 0) break;
    if (got < 0) {
      // A signal broke in before any byte was read, so the same read is simply repeated.
      if (errno == EINTR) continue;
      fail("cannot read " + path_ + ": " + std::strerror(errno));
      return std::nullopt;
    }
    if (past) text.append(more, static_cast<size_t>(got));
    have += static_cast<size_t>(got);
  }
  // A file that shrank ends early: 10 bytes at the open but 6 read leaves 4 filler zeros to cut
  // off.
  text.resize(have);
  return text;
}

std::FILE* RegularFile::release() {
  if (!ok()) return nullptr;
  std::FILE* file = ::fdopen(fd_, "rb");
  // The stream now owns the descriptor, and fclose will close it. If fdopen fails, it stays here
  // for the destructor.
  if (file) fd_ = -1;
  return file;
}

std::string RegularFile::tooLarge(const std::string& path, std::uint64_t size, std::uint64_t limit) {
  return "too large to read: " + path + " (" + megabytes(size) + ", at most " + megabytes(limit) + ")";
}

bool RegularFile::check(const std::string& path, std::string& error) {
  RegularFile file(path);
  if (!file.ok()) error = file.error();
  return file.ok();
}

std::optional<std::string> RegularFile::read(const std::string& path, std::string& error, std::uint64_t limit) {
  RegularFile file(path);
  std::optional<std::string> text = file.readAll(limit);
  if (!text) error = file.error();
  return text;
}

}  // namespace runtime::sys
