#include "runtime/sys/Sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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

// The innermost place the game holds open for its own reads.
const Sandbox::GameOwned*& ownedPlaces() {
  static const Sandbox::GameOwned* innermost = nullptr;
  return innermost;
}

// Where the open file lies: the system's own name for the descriptor. Without /proc the
// name given is resolved, and taken only when it is still the very file that is open.
std::optional<fs::path> placeOf(int fd, const std::string& path) {
  char link[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), link, sizeof link - 1);
  if (n > 0 && n < static_cast<ssize_t>(sizeof link) - 1 && link[0] == '/')
    return fs::path(std::string(link, static_cast<size_t>(n)));
  struct stat open {};
  struct stat named {};
  std::error_code ec;
  try {
    const fs::path real = realPath(fs::absolute(path, ec)).path;
    if (::fstat(fd, &open) == 0 && ::stat(real.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino)
      return real;
  } catch (const ScriptError&) {
  }
  return std::nullopt;
}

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

RegularFile Sandbox::openRead(std::string_view path, std::string_view action, std::uint64_t cap) {
  const fs::path target = checkRead(path, action);
  RegularFile file(target.string(), RegularFile::Follow::NoFinalLink, cap);
  if (!file.ok()) refuse(action, path, file.refusal().empty() ? file.error() : file.refusal());
  // Judged here as well when no script call runs (a script's own file, loaded by the game).
  if (const std::string why = judgeOpen(file.descriptor(), target.string(), file.links()); !why.empty())
    refuse(action, path, why);
  if (file.size() > cap) refuse(action, path, RegularFile::tooLarge(target.string(), file.size(), cap));
  return file;
}

std::string Sandbox::readText(std::string_view path, std::string_view action, std::uint64_t limit) {
  RegularFile file = openRead(path, action, limit);
  std::optional<std::string> text = file.readAll(limit);
  if (!text) refuse(action, path, file.error());
  return std::move(*text);
}

std::string Sandbox::judgeOpen(int fd, const std::string& path, std::uint64_t links) {
  if (root().empty()) return {};
  const std::optional<fs::path> place = placeOf(fd, path);
  if (!place) return "where it lies cannot be told";
  const fs::path mods = realPath(root() / "mods").path;
  if (within(*place, root(), false) || within(*place, realPath(root() / "assets").path, false) ||
      within(*place, mods, false)) {
    if (links > 1 && within(*place, mods, false)) return "it is a hard link (" + std::to_string(links) + " names)";
    return {};
  }
  for (const GameOwned* owned = ownedPlaces(); owned; owned = owned->outer_)
    if (within(*place, owned->place_, false)) return {};
  return "scripts may only read inside the game folder";
}

Sandbox::GameOwned::GameOwned(const fs::path& place) : outer_(ownedPlaces()) {
  std::error_code ec;
  try {
    place_ = realPath(fs::absolute(place, ec)).path;
  } catch (const ScriptError&) {
    place_ = fs::absolute(place, ec).lexically_normal();
  }
  ownedPlaces() = this;
}

Sandbox::GameOwned::~GameOwned() { ownedPlaces() = outer_; }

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
