#include "vortalua/ScriptFiles.h"

#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxSave.h"
#include "runtime/ScriptError.h"
#include "runtime/sys/Sandbox.h"
#include "vortalua/BopkinLua.h"

namespace vortalua {

using flixel::util::FlxColor;

namespace fs = std::filesystem;

namespace {
// The saves the game keeps for itself: the settings, scores and story progress, and
// the key bindings.
constexpr std::string_view kGameSaves[] = {"bopkin", "controls_v3"};
// Script saves (either host, through initSaveData or the save class) never take them.
const bool kGameSavesReserved = [] {
  for (std::string_view own : kGameSaves) flixel::util::FlxSave::reserveName(own);
  return true;
}();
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
    BopkinLua::luaTrace(e.what(), {.color = FlxColor::RED});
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

}  // namespace vortalua
