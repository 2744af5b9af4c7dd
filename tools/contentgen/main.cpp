// contentgen: writes the game's default content into a game folder.
//   contentgen --out DIR [--only art|audio]
// Everything is drawn, synthesized and composed here; output is deterministic.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <string>

#include "art/Art.h"
#include "audio/Audio.h"
#include "common/LibraryManifest.h"
#include "common/OutputDir.h"

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      out = argv[++i];
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
      only = argv[++i];
  }
  if (out.empty() || (!only.empty() && only != "art" && only != "audio")) {
    std::fprintf(stderr, "usage: contentgen --out DIR [--only art|audio]\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(out);
    const contentgen::OutputDir dir(out);
    // The halves write disjoint files, so they run side by side; one half alone keeps the
    // generator's own tests quick.
    auto art = std::async(std::launch::async, [&] {
      if (only != "audio") contentgen::generateArt(dir);
    });
    if (only != "art") contentgen::generateAudio(dir);
    art.get();
    // The library lists name every asset, so only a whole run writes them.
    if (only.empty()) contentgen::LibraryManifest::write(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
