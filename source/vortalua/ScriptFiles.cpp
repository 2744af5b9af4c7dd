#include "vortalua/ScriptFiles.h"

#include "flixel/util/FlxSave.h"
#include "runtime/ScriptError.h"
#include "runtime/sys/Sandbox.h"
#include "vortalua/BopkinLua.h"

namespace vortalua {

namespace fs = std::filesystem;

namespace {
constexpr int kRed = int(0xFFFF0000);
// The saves the game keeps for itself: the settings, scores and story progress, and
// the key bindings.
constexpr std::string_view kGameSaves[] = {"bopkin", "controls_v3"};
}  // namespace

std::string ScriptFiles::withoutLibrary(std::string_view path) {
  const auto colon = path.find(':');
  if (colon == std::string_view::npos || path.substr(0, colon).find_first_of("/\\") != std::string_view::npos)
    return std::string(path);
  return std::string(path.substr(colon + 1));
}

std::optional<fs::path> ScriptFiles::readable(std::string_view path, std::string_view function) {
  try {
    return runtime::sys::Sandbox::checkRead(withoutLibrary(path), function);
  } catch (const runtime::ScriptError& e) {
    BopkinLua::luaTrace(e.what(), false, false, kRed);
    return std::nullopt;
  }
}

std::optional<fs::path> ScriptFiles::writable(std::string_view path, std::string& why) {
  const std::string plain = withoutLibrary(path);
  const std::string action = "write";
  try {
    return runtime::sys::Sandbox::checkWrite(plain, action);
  } catch (const runtime::ScriptError& e) {
    // The check names the action and the path; the caller's line names them already.
    std::string text = e.what();
    const std::string prefix = action + ": refused \"" + plain + "\": ";
    why = text.starts_with(prefix) ? "refused: " + text.substr(prefix.size()) : text;
    return std::nullopt;
  }
}

bool ScriptFiles::saveNameAllowed(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.front() == '~') return false;
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  // The save's file name is the cleaned name; "bopkin " would be "bopkin-", not the game's.
  // A folder named like a game save's file ("bopkin.json", its ".bad" copy) would stand
  // in that file's place.
  const std::string cleaned = flixel::util::FlxSave::validate(std::string(name));
  for (std::string_view own : kGameSaves)
    if (cleaned == own || (cleaned.starts_with(own) && cleaned[own.size()] == '.')) return false;
  return true;
}

}  // namespace vortalua
