#pragma once
// How many game objects each mod script has made (sprites, texts, cameras, tweens,
// timers, instances), the same count for Lua and interpreted scripts: one call could
// otherwise make millions, and every frame would walk them. Past max a script's new
// object is refused with one line; objects it already has go on as before. A script's
// count starts again when it ends.
#include <string>
#include <string_view>

namespace runtime {

class ClassInfo;

class ScriptObjects {
 public:
  // Objects one script may make (a setting; tests lower it).
  static int max;

  // Counts one more object made by the named script; false once it has made max (the
  // object is then refused).
  static bool admit(const std::string& script);
  // "<script>: <what> refused: the script has made <max> objects already", or "" when the
  // script was told already.
  static std::string refusalLine(const std::string& script, const std::string& what);
  // admit for the running script (the outermost call's), its refusal traced once; the
  // game's own objects, made outside script work, are not counted.
  static bool admitRunning(const std::string& what);
  // The classes whose instances a script's `new` counts (the frame's own objects:
  // sprites, texts, groups, cameras), each with its subclasses; small helpers (points,
  // rectangles, buffers) a script makes every frame are not counted.
  static void countInstancesOf(std::string_view dottedName);
  // A script asks for an instance of cls: admitRunning when cls counts, else true.
  static bool admitNew(const ClassInfo& cls);
  static int made(const std::string& script);
  // The script ended: its objects went with it.
  static void forget(const std::string& script);
};

}  // namespace runtime
