#include "backend/GameFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/RegularFile.h"

namespace fs = std::filesystem;

namespace backend {

namespace {
fs::path toPath(std::string_view path) { return fs::path(std::string(path)); }
}  // namespace

bool GameFiles::exists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::exists(toPath(path), ec);
}

bool GameFiles::isDirectory(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(toPath(path), ec);
}

std::string GameFiles::readText(std::string_view path) {
  std::string name(path);
  // Only regular files: a named pipe would block the game in the open.
  std::string why;
  std::FILE* f = runtime::sys::RegularFile::check(name, why) ? std::fopen(name.c_str(), "rb") : nullptr;
  if (!f) throw runtime::ScriptError("[file_contents," + name + "]");
  std::string text;
  // One read of the whole file when its size is known; growing reads otherwise.
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  if (!ec) {
    text.resize(size);
    text.resize(std::fread(text.data(), 1, text.size(), f));
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw runtime::ScriptError("[file_contents," + name + "]");
  return text;
}

std::optional<std::string> GameFiles::tryReadText(std::string_view path) {
  std::string why;
  if (runtime::sys::RegularFile::check(std::string(path), why)) try {
      return readText(path);
    } catch (const runtime::ScriptError&) {
      why = "cannot read " + std::string(path) + ": " + std::strerror(errno);
    }
  runtime::trace("Skipped a file that could not be read: " + why);
  return std::nullopt;
}

std::vector<std::string> GameFiles::listDirectory(std::string_view path) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(toPath(path), ec);
  if (ec) return names;
  for (const auto& entry : it) names.push_back(entry.path().filename().string());
  return names;
}

bool GameFiles::replaceText(std::string_view path, std::string_view text, std::string& error) {
  return runtime::sys::AtomicFile::write(toPath(path), std::string(text), error);
}

}  // namespace backend
