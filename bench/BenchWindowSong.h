#pragma once
// The window benchmarks play a song of the generated "revel" mod in the real window, from
// the game folder, in bot play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>

#include "runtime/Trace.h"
#include "tests/support/BotPlaySettings.h"
#include "tests/support/GLWindow.h"

namespace vorta::bench {

// Enters the game folder (the folder left is kept in `previous`) with the song's bot-play
// settings and traces silenced; false, with the benchmark skipped and the reason given,
// when the content is not built or no display answers.
inline bool enterWindowSong(benchmark::State& state, std::filesystem::path& previous) {
  const std::filesystem::path game(VORTA_GAME_DIR);
  if (!std::filesystem::exists(game / "mods/revel/data/gribble-jig")) {
    state.SkipWithError("the generated content is not built");
    return false;
  }
  if (!vorta::testing::openGLWindow()) {
    state.SkipWithError("no display: run under Xvfb");
    return false;
  }
  previous = std::filesystem::current_path();
  std::filesystem::current_path(game);
  runtime::setTraceSink([](std::string_view) {});
  vorta::testing::useBotPlaySettings("revel");
  return true;
}

}  // namespace vorta::bench
