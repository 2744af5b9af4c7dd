// Any text run as a mod's Lua script ends in a loaded script or a reported error: never
// a crash, a hang, memory corruption or a file written outside the game folder (a
// folder beside it must stay as it was). The script is loaded, its hooks called, the
// engine's timers and tweens stepped and its state closed, with the work budget and
// memory limit lowered so a run stays short. There is no song: the functions that need
// one refuse, and the interpreted code of runHaxeCode reaches the game's classes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaState.h"

namespace {
fuzzing::FuzzFolder folders;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  folders = fuzzing::enterFuzzFolder(argc, argv, "luafuzz");
  runtime::setTraceSink([](std::string_view) {});
  setenv("VORTA_BACKEND", "headless", 1);
  // The game's own save, bound as the game binds it, in the fuzzed folder: scripts that
  // change and flush it write there, never to the player's saves.
  setenv("XDG_DATA_HOME", (folders.game / "userdata").c_str(), 1);
  flixel::util::FlxSave::readUserDataFolder();
  flixel::FlxG::save->bind("bopkin", "MurkleCrew/MurkleFest");
  runtime::WorkBudget::bound = 0.01;
  vortalua::LuaState::memoryLimit = 64u << 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folders.relink();
  {
    std::ofstream("fuzz.lua", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  }
  auto script = runtime::make<vortalua::BopkinLua>(runtime::Dynamic("fuzz.lua"));
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(1.0 / 60)});
  for (const char* hook : {"onUpdate", "onBeatHit", "onUpdatePost"}) script->call(hook, args);
  // A few frames of the engine's timers and tweens, so what the script started there
  // calls back; what is left goes with the script.
  for (int frame = 0; frame < 3; ++frame) {
    flixel::util::FlxTimer::globalManager().update(0.5);
    flixel::tweens::FlxTween::globalManager().update(0.5);
  }
  flixel::util::FlxTimer::globalManager().clear();
  flixel::tweens::FlxTween::globalManager().clear();
  script->stop();
  if (!folders.outsideUntouched()) __builtin_trap();
  return 0;
}
