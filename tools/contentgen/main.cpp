// contentgen: writes the game's default content into a game folder.
//   contentgen --out DIR
// Everything is drawn, synthesized and composed here; output is deterministic.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "art/Art.h"
#include "audio/Audio.h"

int main(int argc, char** argv) {
  std::filesystem::path out;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: contentgen --out DIR\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(out);
    contentgen::generateArt(out);
    contentgen::generateAudio(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
