#pragma once
// The settings a song played by the bot runs with in the window tests and the benchmarks:
// the default keys and settings, fresh controls, bot play on, the given mod current, and
// no pausing when the window loses focus.
#include <string>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "flixel/FlxG.h"

namespace vorta::testing {

inline void useBotPlaySettings(const std::string& mod) {
  backend::ClientPrefs::loadDefaultKeys();
  backend::ClientPrefs::loadPrefs();
  backend::Controls::instance = runtime::make<backend::Controls>();
  backend::ClientPrefs::data->gameplaySettings->set(runtime::Dynamic("botplay"), runtime::Dynamic(true));
  backend::Mods::currentModDirectory = mod;
  flixel::FlxG::autoPause = false;
}

}  // namespace vorta::testing
