// The play state's frame update over a whole song, on the headless backend in bot play,
// without drawing: a chart of N notes (both sides, scroll speed 3, a note every 30 ms,
// a quarter of them with short trails, an event every beat). Reports the mean and worst
// update time of a frame; the 2,500-note run beside the 10,000-note one shows that a
// frame's work does not grow with the chart.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "BenchChart.h"
#include "backend/Conductor.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "lime/app/Backend.h"
#include "lime/app/HeadlessBackend.h"
#include "nlohmann/json.hpp"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "tests/support/BotPlaySettings.h"

namespace {

namespace fs = std::filesystem;

// A game folder of the generated assets and one mod holding the generated chart.
fs::path makeGame(int notes) {
  fs::path root =
      fs::temp_directory_path() / ("vorta-playbench-" + std::to_string(::getpid()) + "-" + std::to_string(notes));
  fs::remove_all(root);
  fs::create_directories(root / "mods/bench/data/bench");
  fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / "assets", root / "assets");
  const double beat = 60000.0 / 150;
  nlohmann::json sections = nlohmann::json::array();
  const double spacing = 30;
  const int perSection = static_cast<int>(4 * beat / spacing);
  for (int i = 0, s = 0; i < notes; ++s) {
    nlohmann::json list = nlohmann::json::array();
    for (int k = 0; k < perSection && i < notes; ++k, ++i) {
      double time = 1000 + i * spacing;
      int lane = (i * 3 + (i / 4)) % 8;
      list.push_back({time, lane, i % 4 == 0 ? 150.0 : 0.0});
    }
    sections.push_back({{"sectionNotes", list},
                        {"sectionBeats", 4},
                        {"mustHitSection", s % 2 == 0},
                        {"gfSection", false},
                        {"bpm", 150.0},
                        {"changeBPM", false},
                        {"altAnim", false}});
  }
  nlohmann::json events = nlohmann::json::array();
  const double end = 1000 + notes * spacing;
  for (double t = 1000; t < end; t += beat) events.push_back({t, {{"Add Camera Zoom", "", ""}}});
  bench::writeBenchChart(root / "mods/bench/data/bench/bench.json", sections, events);
  return root;
}

// The bench game folder as the current folder, the settings at their defaults with bot
// play on, frames at a fixed step; all put back when it goes.
class BenchGame {
 public:
  explicit BenchGame(int notes) : BenchGame(makeGame(notes)) {}
  explicit BenchGame(fs::path root) : previous_(fs::current_path()), root_(std::move(root)) {
    setenv("VORTA_BACKEND", "headless", 0);
    fs::current_path(root_);
    runtime::setTraceSink([](std::string_view) {});
    vorta::testing::useBotPlaySettings("bench");
    flixel::FlxG::fixedTimestep = true;
  }
  ~BenchGame() {
    runtime::setTraceSink({});
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

 private:
  fs::path previous_, root_;
};

void BM_PlayStateSong(benchmark::State& state) {
  const int noteCount = static_cast<int>(state.range(0));
  if (!fs::exists(fs::path(VORTA_GAME_DIR) / "assets/images/noteSkins/NOTE_assets.png")) {
    state.SkipWithError("the generated content is not built");
    return;
  }
  BenchGame folder(noteCount);
  double mean = 0, worst = 0;
  int frames = 0, hits = 0, worstFrame = 0;
  for (auto _ : state) {
    states::PlayState::SONG = backend::Song::loadFromJson("bench", "bench");
    auto game = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    runtime::Ref<states::PlayState> play(states::PlayState::instance);
    play->visible = false;  // updates only: the frame is not drawn
    double total = 0;
    frames = 0;
    worst = 0;
    while (!play->transitioning && !play->isDead && frames < 60 * 60 * 30) {
      auto t0 = std::chrono::steady_clock::now();
      game->step(1);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      total += ms;
      if (ms > worst) {
        worst = ms;
        worstFrame = frames;
      }
      ++frames;
    }
    mean = total / std::max(1, frames);
    for (auto& r : play->ratingsData->items) hits += r->hits;
    game->destroy();
  }
  state.counters["mean_ms"] = mean;
  state.counters["worst_ms"] = worst;
  state.counters["frames"] = frames;
  state.counters["worst_frame"] = worstFrame;
  state.counters["player_hits"] = hits;
}
BENCHMARK(BM_PlayStateSong)->Arg(2500)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame at 1,000 player hits a second: twenty seconds of a note every millisecond on
// the player's four lanes, hit by the bot, each hit a judgement pop-up with its combo
// digits and a splash. Updated and drawn (to the headless renderer), since the pop-ups'
// and splashes' share of a frame is mostly their drawing.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

fs::path makeDenseGame() {
  fs::path root = fs::temp_directory_path() / ("vorta-playbench-dense-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "mods/bench/data/bench");
  fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / "assets", root / "assets");
  const double sectionMs = 4 * 60000.0 / 150;
  nlohmann::json sections = nlohmann::json::array();
  const int notes = 20000;
  for (int i = 0; i < notes;) {
    nlohmann::json list = nlohmann::json::array();
    for (; i < notes && 1000 + i < sectionMs * double(sections.size() + 1); ++i) list.push_back({1000 + i, i % 4, 0});
    sections.push_back({{"sectionNotes", list},
                        {"sectionBeats", 4},
                        {"mustHitSection", true},
                        {"gfSection", false},
                        {"bpm", 150.0},
                        {"changeBPM", false},
                        {"altAnim", false}});
  }
  bench::writeBenchChart(root / "mods/bench/data/bench/bench.json", sections, nlohmann::json::array());
  return root;
}

void BM_PlayStateDenseHits(benchmark::State& state) {
  if (!fs::exists(fs::path(VORTA_GAME_DIR) / "assets/images/noteSkins/NOTE_assets.png")) {
    state.SkipWithError("the generated content is not built");
    return;
  }
  BenchGame folder(makeDenseGame());
  double mean = 0, worst = 0, cpuMean = 0, cpuWorst = 0;
  int frames = 0, hits = 0;
  for (auto _ : state) {
    states::PlayState::SONG = backend::Song::loadFromJson("bench", "bench");
    auto game = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    runtime::Ref<states::PlayState> play(states::PlayState::instance);
    // The countdown, then the frames of the hits.
    while (!play->startedCountdown || backend::Conductor::songPosition < 1000) game->step(1);
    double total = 0;
    frames = 0;
    const double cpu0 = threadCpuMs();
    while (!play->transitioning && backend::Conductor::songPosition < 21000) {
      auto t0 = std::chrono::steady_clock::now();
      const double c0 = threadCpuMs();
      game->step(1);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      cpuWorst = std::max(cpuWorst, threadCpuMs() - c0);
      total += ms;
      worst = std::max(worst, ms);
      ++frames;
    }
    mean = total / std::max(1, frames);
    cpuMean = (threadCpuMs() - cpu0) / std::max(1, frames);
    hits = 0;
    for (auto& r : play->ratingsData->items) hits += r->hits;
    game->destroy();
  }
  state.counters["mean_ms"] = mean;
  // The frame's own processor time: on a busy machine the wall time counts the waits.
  state.counters["cpu_ms"] = cpuMean;
  state.counters["worst_ms"] = worst;
  state.counters["worst_cpu_ms"] = cpuWorst;
  state.counters["frames"] = frames;
  state.counters["player_hits"] = hits;
}
BENCHMARK(BM_PlayStateDenseHits)->Iterations(1)->Unit(benchmark::kMillisecond);

// Loading a long chart: the play state's creation (chart to notes, the event queue, the
// HUD), then the first seconds of the song. A million notes must load in a few seconds
// and still play with short frames: nothing in loading or spawning may grow with the
// chart's square. The page faults of the load and the notes made show what each note
// costs in fresh memory, a figure steadier than the time on a busy machine.
long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void BM_PlayStateLongChart(benchmark::State& state) {
  const int noteCount = static_cast<int>(state.range(0));
  if (!fs::exists(fs::path(VORTA_GAME_DIR) / "assets/images/noteSkins/NOTE_assets.png")) {
    state.SkipWithError("the generated content is not built");
    return;
  }
  BenchGame folder(noteCount);
  double loadMs = 0, mean = 0, worst = 0;
  int worstFrame = 0;
  long faults = 0;
  size_t made = 0;
  for (auto _ : state) {
    const long faults0 = minorFaults();
    auto t0 = std::chrono::steady_clock::now();
    states::PlayState::SONG = backend::Song::loadFromJson("bench", "bench");
    auto game = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    faults = minorFaults() - faults0;
    runtime::Ref<states::PlayState> play(states::PlayState::instance);
    made = play->chartNotes.size();
    play->visible = false;
    double total = 0;
    worst = 0;
    // The countdown and the first ten seconds of notes.
    const int frames = 60 * 13;
    for (int i = 0; i < frames; ++i) {
      auto f0 = std::chrono::steady_clock::now();
      game->step(1);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
      total += ms;
      if (ms > worst) {
        worst = ms;
        worstFrame = i;
      }
    }
    mean = total / frames;
    game->destroy();
  }
  state.counters["load_ms"] = loadMs;
  state.counters["load_faults"] = double(faults);
  state.counters["notes_made"] = double(made);
  state.counters["mean_ms"] = mean;
  state.counters["worst_ms"] = worst;
  state.counters["worst_frame"] = worstFrame;
}
BENCHMARK(BM_PlayStateLongChart)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
