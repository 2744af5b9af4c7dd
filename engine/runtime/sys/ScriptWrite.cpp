/*
 * Carries out script writes and keeps the quota in step with them. A whole-file write is looked at
 * by name with lstat and then left to AtomicFile; replace charges the difference in size
 * beforehand, while a file written over time goes through openReplacement, charge and finish.
 * Writing in place judges the descriptor after opening it. Refusals are thrown, while ordinary
 * failures come back as -1 or false with a reason, except in replace, which throws them too.
 */
#include "runtime/sys/ScriptWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/ScriptError.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/DiskQuota.h"

namespace runtime::sys {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kModFileMode = 0644;
constexpr const char* kNoFolder = "No such file or directory";

[[noreturn]] void refuse(std::string_view action, std::string_view shown, std::string_view why) {
  throw ScriptError(std::string(action) + ": refused \"" + std::string(shown) + "\": " + std::string(why));
}

// Why a file of this kind is not written ("" for a regular file).
const char* kindRefused(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISLNK(mode)) return "its final name is a link";
  return "it is not a regular file";
}

// The size of what the name holds now (0 when missing, -1 when its folder is missing);
// refuses anything but a regular file.
std::int64_t sizeToReplace(const fs::path& target, std::string_view shown, std::string_view action) {
  struct stat info {};
  // lstat does not follow a link at the final name, so the link itself is judged and refused.
  if (::lstat(target.c_str(), &info) != 0) {
    struct stat folder {};
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A missing name counts as 0 bytes, so a new file is charged in full.
    return ::stat(parent.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? 0 : -1;
  }
  if (const char* why = kindRefused(info.st_mode); *why) refuse(action, shown, why);
  return info.st_size;
}

}  // namespace

void ScriptWrite::charge(const std::string& owner, std::int64_t bytes, std::string_view shown) {
  std::string error;
  if (!DiskQuota::take(owner, bytes, shown, error)) throw ScriptError(error);
}

void ScriptWrite::replace(const fs::path& target, std::string_view shown, std::string_view content,
                          std::string_view action) {
  const std::string owner = DiskQuota::owner();
  const std::int64_t old = sizeToReplace(target, shown, action);
  if (old < 0) throw ScriptError(std::string(action) + ": cannot use \"" + std::string(shown) + "\": " + kNoFolder);
  // Putting 30 bytes over a file of 100 gives -70, which hands quota back; the same 30 bytes under
  // a new name give 30.
  const std::int64_t growth = static_cast<std::int64_t>(content.size()) - old;
  charge(owner, growth, shown);
  std::string error;
  if (!AtomicFile::write(target, std::string(content), error, kModFileMode)) {
    // Undoes the charge with the opposite sign: a growth of 30 is answered by -30.
    DiskQuota::take(owner, -growth, shown, error);
    throw ScriptError(std::string(action) + ": cannot use \"" + std::string(shown) + "\": " + error);
  }
}

int ScriptWrite::openInPlace(const fs::path& target, std::string_view shown, int flags, std::string_view action,
                             std::string& error) {
  const int access = (flags & O_ACCMODE) == O_RDWR ? O_RDWR : O_WRONLY;
  // Flags other than O_APPEND and O_CREAT are dropped, O_TRUNC among them, so opening cannot empty
  // a file before it has been judged.
  const int fd = ::open(target.c_str(), access | (flags & (O_APPEND | O_CREAT)) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        kModFileMode);
  if (fd < 0) {
    // A pipe nobody reads, or a link put there since the path was checked.
    if (errno == ENXIO) refuse(action, shown, "it is not a regular file");
    if (errno == ELOOP) refuse(action, shown, "its final name is a link");
    error = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  // A pipe that has a reader opens without error and is turned away here.
  const char* why = ::fstat(fd, &info) != 0 ? "it cannot be examined" : kindRefused(info.st_mode);
  if (!*why && info.st_nlink > 1) why = "it has other names (a hard link) and is written only as a whole";
  if (*why) {
    ::close(fd);
    // This throws, so the descriptor has to be closed first.
    refuse(action, shown, why);
  }
  // Reads and writes from here on wait as they should.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The caller owns the descriptor from here.
  return fd;
}

int ScriptWrite::openReplacement(const fs::path& target, std::string_view shown, std::string_view action,
                                 std::string& error) {
  // Only the kind and the folder matter here; the old size is measured again in finish.
  if (sizeToReplace(target, shown, action) < 0) {
    error = kNoFolder;
    return -1;
  }
  return AtomicFile::createTemporary(target, kModFileMode, error);
}

bool ScriptWrite::finish(int fd, const fs::path& target, const std::string& owner, std::string& error) {
  struct stat old {};
  // Measured before the commit, because afterwards the name holds the new file.
  const std::int64_t freed = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_size : 0;
  if (!AtomicFile::commit(fd, target, error)) return false;
  // Reached only after a successful commit, so a failed one frees nothing.
  DiskQuota::take(owner, -freed, target.string(), error);
  return true;
}

}  // namespace runtime::sys
