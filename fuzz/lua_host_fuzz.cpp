// Any text run as a mod's Lua script ends in a loaded script or a reported error: never
// a crash, a hang, memory corruption or a file written outside the game folder (a
// folder beside it must stay as it was). The script is loaded, its hooks called and its
// state closed, with the work budget and memory limit lowered so a run stays short.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModLinks.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "runtime/WorkBudget.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaState.h"

namespace {
std::filesystem::path folder, outside;

// What the folder beside the game folder holds: one file the scripts must not change.
bool outsideUntouched() {
  std::error_code ec;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(outside, ec)) {
    if (entry.path().filename() != "secret.txt") return false;
    ++count;
  }
  return !ec && count == 1 && std::filesystem::file_size(outside / "secret.txt", ec) == 6;
}
}  // namespace

// The run moves into its own folder, so the corpus folders and the crash files it was
// given relative to where it started are made absolute first.
void anchorArguments(int* argc, char*** argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const std::filesystem::path start = std::filesystem::current_path();
  bool prefixed = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (i > 0 && !arg.empty() && arg[0] != '-') arg = (start / arg).string();
    prefixed = prefixed || arg.rfind("-artifact_prefix=", 0) == 0;
    args.push_back(arg);
  }
  if (!prefixed) args.push_back("-artifact_prefix=" + start.string() + "/");
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  anchorArguments(argc, argv);
  folder = std::filesystem::temp_directory_path() / ("vorta-luafuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  runtime::sys::Sandbox::setRoot(folder);
  outside = folder.parent_path() / ("vorta-luafuzz-outside-" + std::to_string(::getpid()));
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  fuzzing::makeModLinks(folder, outside / "secret.txt");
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
  if (!outsideUntouched()) __builtin_trap();
  return 0;
}
