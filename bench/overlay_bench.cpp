// The CPU time of a frame in a real window (run by ./bench.sh under Xvfb) for the play
// state and for each screen or overlay the player reaches from it: the game's own pause
// menu, the generic one, the game-over screen, the options hub and the chart editor.
// A frame is the update, the draw and the buffer swap; the CPU time is the process's
// (the rasterizer's threads included), the sum over the frames divided by their number,
// which holds up better than the wall time on a loaded machine. Beside it the growth of
// the resident memory and of the heap in use from the song alone to the song under the
// overlay (the heap leaves out what the allocator holds freed).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "options/OptionsState.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "states/editors/ChartingState.h"
#include "BenchWindowSong.h"

namespace {

namespace fs = std::filesystem;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

double heapMegabytes() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

enum class Screen { Play, MurklePause, GenericPause, GameOver, Options, ChartEditor };

// Opens the screen on a game that has played the song for a few seconds.
void open(Screen screen, flixel::FlxGame& game) {
  states::PlayState* play = states::PlayState::instance;
  switch (screen) {
    case Screen::Play:
      break;
    case Screen::MurklePause:
    case Screen::GenericPause:
      play->useMurklePause = screen == Screen::MurklePause;
      play->openPauseMenu();
      break;
    case Screen::GameOver:
      play->health = 0;
      play->doDeathCheck(true);
      break;
    case Screen::Options:
      flixel::FlxG::switchState(runtime::make<options::OptionsState>());
      break;
    case Screen::ChartEditor:
      play->openChartEditor();
      break;
  }
  game.step(1);
}

void BM_ScreenFrame(benchmark::State& state, Screen screen) {
  fs::path previous;
  if (!vorta::bench::enterWindowSong(state, previous)) return;
  flixel::FlxG::fixedTimestep = true;
  flixel::FlxG::autoPause = false;
  const int frames = 300;
  double cpuMs = 0, wallMs = 0, songMb = 0, overlayMb = 0, songHeapMb = 0, overlayHeapMb = 0;
  for (auto _ : state) {
    states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
    auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    flx->step(60 * 8);  // the countdown and the first seconds of the song
    songMb = residentMegabytes();
    songHeapMb = heapMegabytes();
    open(screen, *flx);
    flx->step(60 * 2);  // slide-ins, fades and the wipe settle
    overlayMb = residentMegabytes();
    overlayHeapMb = heapMegabytes();
    const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
    flx->step(frames);
    cpuMs = (cpuSeconds() - cpu0) * 1000 / frames;
    wallMs = (wallSeconds() - wall0) * 1000 / frames;
    flx->destroy();
    backend::Paths::clearStoredMemory();
    backend::Paths::clearUnusedMemory();
  }
  state.counters["cpu_ms_per_frame"] = cpuMs;
  state.counters["wall_ms_per_frame"] = wallMs;
  state.counters["rss_song_mb"] = songMb;
  state.counters["rss_growth_mb"] = overlayMb - songMb;
  state.counters["heap_growth_mb"] = overlayHeapMb - songHeapMb;
  states::PlayState::SONG = runtime::Dynamic();
  backend::Mods::currentModDirectory.clear();
  runtime::setTraceSink({});
  fs::current_path(previous);
}
BENCHMARK_CAPTURE(BM_ScreenFrame, play, Screen::Play)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, own_pause, Screen::MurklePause)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, generic_pause, Screen::GenericPause)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, game_over, Screen::GameOver)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, options_hub, Screen::Options)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, chart_editor, Screen::ChartEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
