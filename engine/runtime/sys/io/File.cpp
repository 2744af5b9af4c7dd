/*
 * Gives scripts whole-file reads, writes, copies and appends. Writes hand ScriptWrite the path
 * resolved by Sandbox together with the script's own spelling, which is used in messages. A copy
 * is a read followed by a replacement, so the whole content passes through memory.
 */
#include "runtime/sys/io/File.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/ClassBuilder.h"
#include "runtime/sys/DiskQuota.h"
#include "runtime/sys/Sandbox.h"
#include "runtime/sys/ScriptWrite.h"

namespace runtime::sys::io {

namespace fs = std::filesystem;

namespace {
[[noreturn]] void fail(std::string_view what, std::string_view path, const std::string& why) {
  throw ScriptError("File." + std::string(what) + ": cannot use \"" + std::string(path) + "\": " + why);
}
std::string reason() { return std::strerror(errno); }
}  // namespace

std::string File::getContent(std::string_view path) { return Sandbox::readText(path, "File.getContent"); }

void File::saveContent(std::string_view path, std::string_view content) {
  ScriptWrite::replace(Sandbox::checkWrite(path, "File.saveContent"), path, content, "File.saveContent");
}

Ref<FileOutput> File::append(std::string_view path) {
  fs::path target = Sandbox::checkWrite(path, "File.append");
  std::string error;
  const int fd = ScriptWrite::openInPlace(target, path, O_WRONLY | O_APPEND | O_CREAT, "File.append", error);
  // Refusals have already been thrown by openInPlace; what arrives here is an ordinary failure
  // such as a missing folder.
  if (fd < 0) fail("append", path, error);
  // On success the stream takes over the descriptor and fclose will close it; on failure it still
  // has to be closed here.
  std::FILE* f = ::fdopen(fd, "ab");
  if (!f) {
    // The reason is taken before close, which may change errno.
    error = reason();
    ::close(fd);
    fail("append", path, error);
  }
  // The owner is fixed now, so later writes to this output are charged to it.
  return make<FileOutput>(f, std::string(path), DiskQuota::owner());
}

void File::copy(std::string_view source, std::string_view destination) {
  fs::path from = Sandbox::checkRead(source, "File.copy");
  fs::path target = Sandbox::checkWrite(destination, "File.copy");
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) fail("copy", source, "no such file");
  // The copy is a whole-file write like any other; one that could never fit is not read.
  // The source is read as scripts read: a hard link or a pipe is not copied out.
  if (fs::file_size(from, ec) > DiskQuota::limit) ScriptWrite::charge(DiskQuota::owner(), INT64_MAX, destination);
  // The source is judged again as it is opened, so a refusal at that point names File.getContent.
  // The read finishes before replace charges anything.
  ScriptWrite::replace(target, destination, getContent(source), "File.copy");
}

}  // namespace runtime::sys::io

VORTA_REGISTER_STATIC(runtime::sys::io::File, "sys.io.File") {
  using runtime::sys::io::File;
  b.staticMethod("getContent", [](const std::string& p) { return File::getContent(p); })
      .staticMethod("getBytes", [](const std::string& p) { return File::getBytes(p); })
      .staticMethod("saveContent", [](const std::string& p, const std::string& c) { File::saveContent(p, c); })
      .staticMethod("append", [](const std::string& p) { return File::append(p); })
      .staticMethod("copy", [](const std::string& s, const std::string& d) { File::copy(s, d); });
}
