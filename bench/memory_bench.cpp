// Resident memory of the game while a song of its own "revel" mod plays in bot play under
// a real window (run by ./bench.sh under Xvfb): the process's resident set (VmRSS) after
// twenty seconds of the song, after the song once the next screen has let go of its
// pictures and sounds, and the peak (VmHWM).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxGame.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/BotPlaySettings.h"
#include "tests/support/GLWindow.h"

namespace {

namespace fs = std::filesystem;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1;
}

void BM_SongResidentMemory(benchmark::State& state) {
  const fs::path game(VORTA_GAME_DIR);
  if (!fs::exists(game / "mods/revel/data/gribble-jig")) {
    state.SkipWithError("the generated content is not built");
    return;
  }
  if (!vorta::testing::openGLWindow()) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(game);
  runtime::setTraceSink([](std::string_view) {});
  vorta::testing::useBotPlaySettings("revel");
  double before = statusMegabytes("VmRSS"), during = 0, after = 0;
  for (auto _ : state) {
    states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
    auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    for (int frame = 0; frame < 60 * 20; ++frame) flx->step(1);
    during = statusMegabytes("VmRSS");
    flx->destroy();
    // What the next screen's creation lets go of, as the menus and the title do.
    backend::Paths::clearStoredMemory();
    backend::Paths::clearUnusedMemory();
    after = statusMegabytes("VmRSS");
  }
  state.counters["rss_before_mb"] = before;
  state.counters["rss_song_mb"] = during;
  state.counters["rss_after_song_mb"] = after;
  state.counters["rss_peak_mb"] = statusMegabytes("VmHWM");
  states::PlayState::SONG = runtime::Dynamic();
  backend::Mods::currentModDirectory.clear();
  runtime::setTraceSink({});
  fs::current_path(previous);
}
BENCHMARK(BM_SongResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
