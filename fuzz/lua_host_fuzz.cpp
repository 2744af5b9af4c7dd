// Any text run as a mod's Lua script ends in a loaded script or a reported error: never
// a crash, a hang, memory corruption or a file written outside the game folder. The
// script is loaded, its hooks called and its state closed, with the work budget and
// memory limit lowered so a run stays short.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaState.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = std::filesystem::temp_directory_path() / ("vorta-luafuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  runtime::setTraceSink([](std::string_view) {});
  setenv("VORTA_BACKEND", "headless", 1);
  runtime::WorkBudget::bound = 0.01;
  vortalua::LuaState::memoryLimit = 64u << 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream("fuzz.lua", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  }
  auto script = runtime::make<vortalua::BopkinLua>(runtime::Dynamic("fuzz.lua"));
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(1.0 / 60)});
  for (const char* hook : {"onUpdate", "onBeatHit", "onUpdatePost"}) script->call(hook, args);
  script->stop();
  return 0;
}
