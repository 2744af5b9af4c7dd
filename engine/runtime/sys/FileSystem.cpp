/*
 * Gives scripts their file functions on top of std::filesystem and the system's stat. Methods that
 * touch the disk first have Sandbox resolve the path and then work on that result, not on the text
 * the script passed. The yes-or-no queries and fullPath go through readable, which turns a refusal
 * into a trace line; the other disk methods let the ScriptError out or raise their own through
 * fail. The registration at the end binds the methods to the names scripts call.
 */
#include "runtime/sys/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Date.h"
#include "runtime/Sys.h"
#include "runtime/Trace.h"
#include "runtime/haxe/io/Path.h"
#include "runtime/sys/Sandbox.h"

namespace runtime::sys {

namespace fs = std::filesystem;

namespace {
// Quotes the path as the script wrote it, not the resolved one, as in `FileSystem.deleteFile:
// "mods/none.txt": no such file`.
[[noreturn]] void fail(std::string_view what, std::string_view path, const std::string& why) {
  throw ScriptError("FileSystem." + std::string(what) + ": \"" + std::string(path) + "\": " + why);
}
}  // namespace

namespace {
// Queries answer no for a place scripts may not read, with a line saying so.
std::optional<fs::path> readable(std::string_view path, const char* action) {
  // Answered before Sandbox is asked, which would raise "empty path" and leave a trace line for a
  // plain no.
  if (path.empty()) return std::nullopt;
  try {
    return Sandbox::checkRead(path, action);
  } catch (const ScriptError& e) {
    trace(e.what());
    return std::nullopt;
  }
}
}  // namespace

bool FileSystem::exists(std::string_view path) {
  std::error_code ec;
  auto target = readable(path, "FileSystem.exists");
  // With the error code given, a lookup that fails answers false instead of throwing out of a
  // query.
  return target && fs::exists(*target, ec);
}

bool FileSystem::isDirectory(std::string_view path) {
  std::error_code ec;
  auto target = readable(path, "FileSystem.isDirectory");
  return target && fs::is_directory(*target, ec);
}

std::vector<std::string> FileSystem::readDirectory(std::string_view path) {
  std::error_code ec;
  std::vector<std::string> out;
  // Called without readable, so a refusal reaches the script as an error. A missing folder, or a
  // file in its place, is reported through `ec`.
  fs::directory_iterator it(Sandbox::checkRead(path, "FileSystem.readDirectory"), ec);
  if (ec) fail("readDirectory", path, ec.message());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) fail("readDirectory", path, ec.message());
    out.push_back(it->path().filename().string());
  }
  // The system lists entries in no set order; sorting gives scripts the same list everywhere.
  std::sort(out.begin(), out.end());
  return out;
}

void FileSystem::createDirectory(std::string_view path) {
  // With a game folder set, only places strictly below mods pass, so `mods` itself is refused even
  // though it exists.
  fs::path target = Sandbox::checkWrite(path, "FileSystem.createDirectory");
  std::error_code ec;
  if (fs::is_directory(target, ec)) return;
  fs::create_directories(target, ec);
  if (ec) fail("createDirectory", path, ec.message());
}

void FileSystem::deleteFile(std::string_view path) {
  fs::path target = Sandbox::checkWrite(path, "FileSystem.deleteFile");
  std::error_code ec;
  // Looks at the name itself without following a link. A lookup error and a status of "not found"
  // both count as a missing file.
  auto status = fs::symlink_status(target, ec);
  if (ec || !fs::exists(status)) fail("deleteFile", path, "no such file");
  // fs::remove would also delete an empty folder, so folders have to be turned away before it.
  if (fs::is_directory(status)) fail("deleteFile", path, "it is a folder");
  // remove returns false without an error when the name has gone since the check; that case gets
  // the text "not removed".
  if (!fs::remove(target, ec) || ec) fail("deleteFile", path, ec ? ec.message() : "not removed");
}

void FileSystem::deleteDirectory(std::string_view path) {
  fs::path target = Sandbox::checkWrite(path, "FileSystem.deleteDirectory");
  std::error_code ec;
  // Must come first: is_empty also answers for plain files and remove deletes them, so an empty
  // file would otherwise be deleted as a folder.
  if (!fs::is_directory(fs::symlink_status(target, ec))) fail("deleteDirectory", path, "no such folder");
  if (!fs::is_empty(target, ec)) fail("deleteDirectory", path, "the folder is not empty");
  if (!fs::remove(target, ec) || ec) fail("deleteDirectory", path, ec ? ec.message() : "not removed");
}

void FileSystem::rename(std::string_view path, std::string_view newPath) {
  // Both ends are checked before anything moves, so a rename can neither take a file out of mods
  // nor pull one in from elsewhere.
  fs::path from = Sandbox::checkWrite(path, "FileSystem.rename");
  fs::path to = Sandbox::checkWrite(newPath, "FileSystem.rename");
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec))) fail("rename", path, "no such file");
  // An existing file under the new name is replaced without an error.
  fs::rename(from, to, ec);
  if (ec) fail("rename", path, ec.message());
}

Dynamic FileSystem::stat(std::string_view path) {
  fs::path target = Sandbox::checkRead(path, "FileSystem.stat");
  // The leading `::` picks the system's struct and function; a bare `stat` here would name this
  // method.
  struct ::stat st {};
  if (::stat(target.c_str(), &st) != 0) fail("stat", path, std::strerror(errno));
  auto out = make<Anon>();
  // Seconds and nanoseconds become milliseconds: 12 s and 500000000 ns give 12000 + 500 = 12500.
  auto date = [](const struct timespec& t) { return Dynamic(Date::fromTime(t.tv_sec * 1000.0 + t.tv_nsec / 1e6)); };
  out->setField("gid", Dynamic(static_cast<int64_t>(st.st_gid)));
  out->setField("uid", Dynamic(static_cast<int64_t>(st.st_uid)));
  out->setField("atime", date(st.st_atim));
  out->setField("mtime", date(st.st_mtim));
  out->setField("ctime", date(st.st_ctim));
  out->setField("size", Dynamic(static_cast<int64_t>(st.st_size)));
  out->setField("dev", Dynamic(static_cast<int64_t>(st.st_dev)));
  out->setField("ino", Dynamic(static_cast<int64_t>(st.st_ino)));
  out->setField("nlink", Dynamic(static_cast<int64_t>(st.st_nlink)));
  out->setField("rdev", Dynamic(static_cast<int64_t>(st.st_rdev)));
  out->setField("mode", Dynamic(static_cast<int64_t>(st.st_mode)));
  return Dynamic(out);
}

std::optional<std::string> FileSystem::fullPath(std::string_view path) {
  std::error_code ec;
  auto target = readable(path, "FileSystem.fullPath");
  if (!target) return std::nullopt;
  // Sandbox resolves names that do not exist too, so a missing file passes the check above;
  // canonical fails on it, and that becomes "nothing".
  fs::path p = fs::canonical(*target, ec);
  if (ec) return std::nullopt;
  return p.string();
}

std::string FileSystem::absolutePath(std::string_view path) {
  // Works on text alone and asks neither Sandbox nor the disk about the file, so a path outside
  // the game folder comes back unchanged.
  if (haxe::io::Path::isAbsolute(path)) return std::string(path);
  return haxe::io::Path::join({Sys::getCwd(), std::string(path)});
}

}  // namespace runtime::sys

VORTA_REGISTER_STATIC(runtime::sys::FileSystem, "sys.FileSystem") {
  using runtime::Dynamic;
  using runtime::sys::FileSystem;
  b.staticMethod("exists", [](const std::string& p) { return FileSystem::exists(p); })
      .staticMethod("isDirectory", [](const std::string& p) { return FileSystem::isDirectory(p); })
      .staticMethod("readDirectory",
                    [](const std::string& p) { return runtime::Array::from(FileSystem::readDirectory(p)); })
      .staticMethod("createDirectory", [](const std::string& p) { FileSystem::createDirectory(p); })
      .staticMethod("deleteFile", [](const std::string& p) { FileSystem::deleteFile(p); })
      .staticMethod("deleteDirectory", [](const std::string& p) { FileSystem::deleteDirectory(p); })
      .staticMethod("rename", [](const std::string& p, const std::string& n) { FileSystem::rename(p, n); })
      .staticMethod("stat", [](const std::string& p) { return FileSystem::stat(p); })
      .staticMethod("fullPath",
                    [](const std::string& p) {
                      // A path without a result reaches the script as null, not as an error.
                      auto r = FileSystem::fullPath(p);
                      return r ? Dynamic(*r) : Dynamic();
                    })
      .staticMethod("absolutePath", [](const std::string& p) { return FileSystem::absolutePath(p); });
}
