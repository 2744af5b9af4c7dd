#include "runtime/sys/Sandbox.h"

#include "runtime/ScriptError.h"

namespace runtime::sys {

namespace fs = std::filesystem;

namespace {
fs::path resolve(const fs::path& p) {
  std::error_code ec;
  fs::path absolute = fs::absolute(p, ec);
  if (ec) return p.lexically_normal();
  fs::path r = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : r;
}
fs::path& rootPath() {
  static fs::path root = resolve(fs::current_path());
  return root;
}
// Taken when the library loads, before anything can change the working folder.
const fs::path& kRootAtStart = rootPath();
}  // namespace

const fs::path& Sandbox::root() { return rootPath(); }

void Sandbox::setRoot(const fs::path& root) { rootPath() = root.empty() ? fs::path() : resolve(root); }

fs::path Sandbox::checkWrite(std::string_view path, std::string_view action) {
  if (path.empty()) throw ScriptError(std::string(action) + ": empty path");
  if (path.find('\0') != std::string_view::npos) throw ScriptError(std::string(action) + ": path holds a NUL byte");
  fs::path resolved = resolve(fs::path(path));
  const fs::path& r = root();
  if (r.empty()) return resolved;
  fs::path rel = resolved.lexically_relative(r);
  bool inside = !rel.empty() && *rel.begin() != ".." && rel != ".";
  if (!inside)
    throw ScriptError(std::string(action) + ": refused \"" + std::string(path) +
                      "\": scripts may only change files inside the game folder " + r.string());
  // Resolving follows every link that leads somewhere; a link to a missing file is left
  // as it is, and opening it would create its target wherever it points.
  fs::path walked = r;
  for (const fs::path& part : rel) {
    walked /= part;
    std::error_code ec;
    if (fs::symlink_status(walked, ec).type() == fs::file_type::symlink)
      throw ScriptError(std::string(action) + ": refused \"" + std::string(path) +
                        "\": it leads through a link to a missing file");
  }
  return resolved;
}

fs::path Sandbox::checkRead(std::string_view path, std::string_view action) {
  if (path.empty()) throw ScriptError(std::string(action) + ": empty path");
  if (path.find('\0') != std::string_view::npos) throw ScriptError(std::string(action) + ": path holds a NUL byte");
  fs::path resolved = resolve(fs::path(path));
  const fs::path& r = root();
  if (r.empty()) return resolved;
  fs::path rel = resolved.lexically_relative(r);
  if (rel.empty() || *rel.begin() == "..")
    throw ScriptError(std::string(action) + ": refused \"" + std::string(path) +
                      "\": scripts may only read files inside the game folder");
  return resolved;
}

}  // namespace runtime::sys
