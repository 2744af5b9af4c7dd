// Resident memory of the game while a song of its own "revel" mod plays in bot play under
// a real window (run by ./bench.sh under Xvfb): the process's resident set (VmRSS) after
// twenty seconds of the song, after the song once the next screen has let go of its
// pictures and sounds, and the peak (VmHWM); beside them the song's frame times, since
// what the renderer does to hold memory down shows there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "BenchWindowSong.h"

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
  fs::path previous;
  if (!vorta::bench::enterWindowSong(state, previous)) return;
  double before = statusMegabytes("VmRSS"), during = 0, after = 0;
  std::vector<double> frameMs;
  // The game draws its first screens before a song; the song's pictures then load into
  // a live GL context.
  {
    auto first = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<flixel::FlxState>(); });
    first->step(1);
    first->destroy();
  }
  for (auto _ : state) {
    states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
    auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    for (int frame = 0; frame < 60 * 20; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      flx->step(1);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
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
  // Wall time of a frame of the song (update, draw and the buffer swap): the mean, which
  // counts the rasterizer's work however it is queued, the median and the 99th percentile.
  if (!frameMs.empty()) {
    double total = 0;
    for (double ms : frameMs) total += ms;
    state.counters["frame_ms_mean"] = total / double(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["frame_ms_median"] = frameMs[frameMs.size() / 2];
    state.counters["frame_ms_p99"] = frameMs[frameMs.size() * 99 / 100];
  }
  states::PlayState::SONG = runtime::Dynamic();
  backend::Mods::currentModDirectory.clear();
  runtime::setTraceSink({});
  fs::current_path(previous);
}
BENCHMARK(BM_SongResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
