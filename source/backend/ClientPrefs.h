#pragma once
// The settings store: the live settings and a record of defaults, the keyboard and
// gamepad bindings of the game's actions with their built-in defaults, and their
// loading from and saving to the engine's save store (the main save for settings, the
// save "controls_v3" for bindings). Loading also applies the settings that act on the
// engine at once: counter visibility, auto-pause, frame rate, volume, rich presence
// and the volume keys.
#include <string>
#include <string_view>

#include "backend/SaveVariables.h"
#include "runtime/Dynamic.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

class ClientPrefs {
 public:
  using BindMap = runtime::haxe::ds::StringMap;

  static runtime::Ref<SaveVariables> data;
  static runtime::Ref<SaveVariables> defaultData;
  static runtime::Ref<BindMap> keyBinds;
  static runtime::Ref<BindMap> gamepadBinds;
  static runtime::Ref<BindMap> defaultKeys;
  static runtime::Ref<BindMap> defaultButtons;

  // The built-in tables, as new maps of new lists.
  static runtime::Ref<BindMap> builtInKeys();
  static runtime::Ref<BindMap> builtInButtons();

  // The antialiasing setting; on while no settings are loaded.
  static bool smoothing();

  static void loadDefaultKeys();
  static void loadPrefs();
  // The engine's update and draw rates; the update rate is never below the draw rate,
  // even between the two writes.
  static void applyFramerate(int fps);
  static void saveSettings();
  static runtime::Dynamic getGameplaySetting(std::string_view name, const runtime::Dynamic& fallback = {},
                                             bool keepFallback = false);
  // Without a flag both maps are reset, with false only the keyboard, with true only
  // the gamepad.
  static void resetKeys(const runtime::Dynamic& gamepad = {});
  static void clearInvalidKeys(std::string_view action);
  static void reloadVolumeKeys();
  static void toggleVolumeKeys(bool on);
};

}  // namespace backend
