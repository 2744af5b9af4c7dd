#include "vortalua/ScriptFiles.h"

#include "runtime/ScriptError.h"

namespace vortalua {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path.lexically_normal();
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : canonical;
}

bool hasParentStep(std::string_view path) {
  for (const auto& part : fs::path(path))
    if (part == "..") return true;
  return false;
}

}  // namespace

std::string ScriptFiles::withoutLibrary(std::string_view path) {
  const auto colon = path.find(':');
  if (colon == std::string_view::npos || path.substr(0, colon).find_first_of("/\\") != std::string_view::npos)
    return std::string(path);
  return std::string(path.substr(colon + 1));
}

bool ScriptFiles::readable(std::string_view path) {
  return path.find('\0') == std::string_view::npos && !hasParentStep(path);
}

std::optional<fs::path> ScriptFiles::writable(std::string_view path, std::string& why) {
  const std::string plain = withoutLibrary(path);
  if (plain.empty() || !readable(plain)) {
    why = "scripts may only write inside the mods folder";
    return std::nullopt;
  }
  const fs::path mods = resolved("mods");
  const fs::path target = resolved(plain);
  const fs::path inside = target.lexically_relative(mods);
  if (inside.empty() || *inside.begin() == ".." || inside == ".") {
    why = "scripts may only write inside the mods folder";
    return std::nullopt;
  }
  // Links that lead somewhere were followed above; one to a missing file would create
  // its target wherever it points.
  fs::path walked = mods;
  for (const fs::path& part : inside) {
    walked /= part;
    std::error_code ec;
    if (fs::symlink_status(walked, ec).type() == fs::file_type::symlink) {
      why = "it leads through a link to a missing file";
      return std::nullopt;
    }
  }
  return target;
}

std::string ScriptFiles::checkWrite(std::string_view path, std::string_view action) {
  std::string why;
  auto target = writable(path, why);
  if (!target) throw runtime::ScriptError(std::string(action) + ": refused \"" + std::string(path) + "\": " + why);
  return target->string();
}

std::string ScriptFiles::checkRead(std::string_view path, std::string_view action) {
  if (!readable(path))
    throw runtime::ScriptError(std::string(action) + ": refused \"" + std::string(path) +
                               "\": it leads out of its folder");
  return std::string(path);
}

}  // namespace vortalua
