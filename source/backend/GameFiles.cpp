#include "backend/GameFiles.h"

#include <filesystem>

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"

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

std::optional<std::string> GameFiles::tryReadText(std::string_view path, std::string_view scriptAction) {
  const std::string name(path);
  std::string why;
  if (scriptAction.empty()) {
    if (auto text = runtime::sys::RegularFile::read(name, why)) return text;
  } else {
    try {
      // Game files are named from the working folder, script paths from the game folder.
      std::error_code ec;
      return runtime::sys::Sandbox::readText(fs::absolute(toPath(path), ec).string(), scriptAction);
    } catch (const runtime::ScriptError& e) {
      why = e.what();
    }
  }
  runtime::trace("Skipped a file that could not be read, going on without it: " + why);
  return std::nullopt;
}

std::string GameFiles::readText(std::string_view path, std::string_view scriptAction) {
  // A missing file is the caller's to tell; one that is there but unreadable is told here.
  if (exists(path))
    if (auto text = tryReadText(path, scriptAction)) return std::move(*text);
  throw runtime::ScriptError("[file_contents," + std::string(path) + "]");
}

std::vector<std::string> GameFiles::listDirectory(std::string_view path) {
  std::vector<std::string> names;
  std::error_code ec;
  // During a script call a folder is listed only where a script may read, as its files are.
  if (runtime::WorkBudget::running()) try {
      runtime::sys::Sandbox::checkRead(fs::absolute(toPath(path), ec).string(), "list a folder");
    } catch (const runtime::ScriptError& e) {
      runtime::trace(e.what());
      return names;
    }
  fs::directory_iterator it(toPath(path), ec);
  if (ec) return names;
  for (const auto& entry : it) names.push_back(entry.path().filename().string());
  return names;
}

bool GameFiles::replaceText(std::string_view path, std::string_view text, std::string& error) {
  return runtime::sys::AtomicFile::write(toPath(path), std::string(text), error);
}

void GameFiles::removeStaleWrites() {
  runtime::sys::AtomicFile::removeStale(runtime::sys::Sandbox::root());
  runtime::sys::AtomicFile::removeStale(runtime::sys::Sandbox::root() / "mods", true);
}

}  // namespace backend
