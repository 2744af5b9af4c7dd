#include "runtime/sys/io/File.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/ClassBuilder.h"
#include "runtime/sys/Sandbox.h"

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
  fs::path target = Sandbox::checkWrite(path, "File.saveContent");
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) fail("saveContent", path, reason());
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) fail("saveContent", path, "write error");
}

Ref<FileOutput> File::append(std::string_view path) {
  fs::path target = Sandbox::checkWrite(path, "File.append");
  std::FILE* f = std::fopen(target.c_str(), "ab");
  if (!f) fail("append", path, reason());
  return make<FileOutput>(f, std::string(path));
}

void File::copy(std::string_view source, std::string_view destination) {
  fs::path from = Sandbox::checkRead(source, "File.copy");
  fs::path target = Sandbox::checkWrite(destination, "File.copy");
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) fail("copy", source, "no such file");
  // What is copied is judged as a read is: a hard link or a pipe is not copied out.
  Sandbox::openRead(source, "File.copy");
  fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
  if (ec) fail("copy", destination, ec.message());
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
