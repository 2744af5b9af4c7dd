#pragma once
// The game folder a host fuzzer runs its scripts in: a folder of its own in the temporary
// folder, made the working folder and the scripts' root, with a folder beside it holding
// one secret (which scripts must neither read nor change) and a mod whose files lead to
// it (ModLinks.h).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModLinks.h"
#include "runtime/sys/Sandbox.h"

namespace fuzzing {

struct FuzzFolder {
  std::filesystem::path game;
  std::filesystem::path outside;

  // Puts back the mod's links and pipe an earlier input removed.
  void relink() const { makeModLinks(game, outside / "secret.txt"); }
  // Whether the folder beside the game folder holds only its secret, unchanged.
  bool outsideUntouched() const {
    std::error_code ec;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(outside, ec)) {
      if (entry.path().filename() != "secret.txt") return false;
      ++count;
    }
    return !ec && count == 1 && std::filesystem::file_size(outside / "secret.txt", ec) == 6;
  }
};

// The run moves into its own folder, so the corpus folders and the crash files it was
// given relative to where it started are made absolute first.
inline void anchorArguments(int* argc, char*** argv) {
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

// Makes the folders (named after `name` and the process) and moves into the game folder.
inline FuzzFolder enterFuzzFolder(int* argc, char*** argv, const std::string& name) {
  anchorArguments(argc, argv);
  const std::string pid = std::to_string(::getpid());
  FuzzFolder f;
  f.game = std::filesystem::temp_directory_path() / ("vorta-" + name + "-" + pid);
  std::filesystem::create_directories(f.game);
  std::filesystem::current_path(f.game);
  runtime::sys::Sandbox::setRoot(f.game);
  f.outside = f.game.parent_path() / ("vorta-" + name + "-outside-" + pid);
  std::filesystem::create_directories(f.outside);
  std::ofstream(f.outside / "secret.txt") << "secret";
  f.relink();
  return f;
}

}  // namespace fuzzing
