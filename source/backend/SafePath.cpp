/*
 * Judges a path by its spelling alone, one segment at a time; the logging check and the stricter
 * folder-name test both build on that same answer.
 */
#include "backend/SafePath.h"

#include <string>

#include "runtime/Trace.h"

namespace backend {

bool SafePath::isSafe(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return false;
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return false;
  if (path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return false;
  size_t start = 0;
  // The bound includes the size, so "a/" ends with an empty segment and "" gets one pass.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    // Whole segments are compared: "a..b.json" passes, "data\..\x" does not.
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool SafePath::check(std::string_view path, std::string_view what) {
  if (isSafe(path)) return true;
  runtime::trace("Refused unsafe " + std::string(what) + " path: \"" + std::string(path) + "\"");
  return false;
}

bool SafePath::isModFolderName(std::string_view name) {
  return isSafe(name) && name != "." && name.find_first_of("/\\|\r\n") == std::string_view::npos;
}

}  // namespace backend
