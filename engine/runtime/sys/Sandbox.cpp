#include "runtime/sys/Sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "runtime/ScriptError.h"

namespace runtime::sys {

namespace fs = std::filesystem;

namespace {

// The system gives up after this many links in one lookup too.
constexpr int kMaxLinks = 40;

struct RealPath {
  fs::path path;
  // The path's own final name is a link (opening it for writing would write where
  // the link points, or create its target).
  bool finalIsLink = false;
};

// The path as the system would find it, every link followed, with one difference: a
// missing name does not stop the walk, so the place a new file would be created is
// known before it is. `path` is absolute.
RealPath realPath(const fs::path& path) {
  std::vector<std::string> todo;  // the names still to walk, next one last
  auto push = [&todo](const fs::path& p) {
    std::vector<std::string> parts;
    for (const fs::path& part : p.relative_path()) parts.push_back(part.string());
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  };
  push(path);
  RealPath out{fs::path("/")};
  int links = 0;
  while (!todo.empty()) {
    std::string part = std::move(todo.back());
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      out.path = out.path.parent_path();
      continue;
    }
    fs::path next = out.path / part;
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      out.path = std::move(next);
      continue;
    }
    if (++links > kMaxLinks) throw ScriptError("too many links");
    out.finalIsLink = out.finalIsLink || todo.empty();
    std::vector<char> target(static_cast<size_t>(std::max<off_t>(info.st_size, 255)) + 1);
    ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) throw ScriptError("a link that cannot be read");
    fs::path to(std::string(target.data(), static_cast<size_t>(n)));
    if (to.is_absolute()) out.path = "/";
    push(to);
  }
  return out;
}

bool within(const fs::path& path, const fs::path& folder, bool strictly) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end() && (!strictly || p != path.end());
}

fs::path& rootPath() {
  // Without a working folder there is no game folder either: a root where nothing
  // lives lets scripts reach nothing (an empty one would lift the limit).
  static fs::path root = [] {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path("/nonexistent-game-folder") : realPath(cwd).path;
  }();
  return root;
}
// Taken when the library loads, before anything can change the working folder.
const fs::path& kRootAtStart = rootPath();

[[noreturn]] void refuse(std::string_view action, std::string_view path, std::string_view why) {
  throw ScriptError(std::string(action) + ": refused \"" + std::string(path) + "\": " + std::string(why));
}

RealPath resolve(std::string_view path, std::string_view action) {
  if (path.empty()) throw ScriptError(std::string(action) + ": empty path");
  if (path.find('\0') != std::string_view::npos) throw ScriptError(std::string(action) + ": path holds a NUL byte");
  fs::path p(path);
  if (p.is_relative()) {
    std::error_code ec;
    p = (Sandbox::root().empty() ? fs::current_path(ec) : Sandbox::root()) / p;
  }
  try {
    return realPath(p);
  } catch (const ScriptError& e) {
    refuse(action, path, e.what());
  }
}

}  // namespace

const fs::path& Sandbox::root() { return rootPath(); }

void Sandbox::setRoot(const fs::path& root) {
  if (root.empty()) {
    rootPath().clear();
    return;
  }
  std::error_code ec;
  rootPath() = realPath(root.is_absolute() ? root : fs::current_path(ec) / root).path;
}

fs::path Sandbox::checkWrite(std::string_view path, std::string_view action) {
  RealPath target = resolve(path, action);
  if (root().empty()) return target.path;
  if (!within(target.path, realPath(root() / "mods").path, true))
    refuse(action, path, "scripts may only write inside the mods folder");
  if (target.finalIsLink) refuse(action, path, "its final name is a link");
  return target.path;
}

fs::path Sandbox::checkRead(std::string_view path, std::string_view action) {
  RealPath target = resolve(path, action);
  if (root().empty()) return target.path;
  // The game's own content folders may themselves be links (an install sharing its
  // assets); a link below them is judged by where it leads, like any other.
  if (!within(target.path, root(), false) && !within(target.path, realPath(root() / "assets").path, false) &&
      !within(target.path, realPath(root() / "mods").path, false))
    refuse(action, path, "scripts may only read inside the game folder");
  return target.path;
}

RegularFile Sandbox::openRead(std::string_view path, std::string_view action) {
  const fs::path target = checkRead(path, action);
  RegularFile file(target.string(), RegularFile::Follow::NoFinalLink);
  if (!file.ok()) refuse(action, path, file.error());
  if (file.links() > 1 && !root().empty() && within(target, realPath(root() / "mods").path, false))
    refuse(action, path, "it is a hard link (" + std::to_string(file.links()) + " names)");
  return file;
}

std::string Sandbox::readText(std::string_view path, std::string_view action, std::uint64_t limit) {
  RegularFile file = openRead(path, action);
  std::optional<std::string> text = file.readAll(limit);
  if (!text) refuse(action, path, file.error());
  return std::move(*text);
}

void Sandbox::checkNamedFile(std::string_view pathOrText, std::string_view action) {
  // The loader opens the name as C text: whatever follows a NUL does not count.
  pathOrText = pathOrText.substr(0, pathOrText.find('\0'));
  if (pathOrText.empty()) return;
  std::error_code ec;
  const fs::path named(pathOrText);
  if (!fs::exists(fs::symlink_status(named, ec))) return;
  checkRead(fs::absolute(named, ec).string(), action);
}

}  // namespace runtime::sys
