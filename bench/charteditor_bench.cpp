// The chart editor's frame on a 10,000-note chart at its closest zoom while the song
// plays: the headless game's update and draw of every frame, paging from section to
// section as the music runs. Only the shown section and the next are built, so the
// mean frame stays flat however long the chart is; the 2,500-note run beside the
// 10,000-note one shows it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "BenchChart.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "nlohmann/json.hpp"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "states/editors/ChartingState.h"

namespace {

namespace fs = std::filesystem;

// A game folder of the generated assets and one mod whose chart holds N notes (a note
// every 30 ms at 150 beats per minute, a quarter of them held, an event every beat) over
// the instrumental of the game's own song.
fs::path makeGame(int notes) {
  fs::path root =
      fs::temp_directory_path() / ("vorta-chartbench-" + std::to_string(::getpid()) + "-" + std::to_string(notes));
  fs::remove_all(root);
  fs::create_directories(root / "mods/bench/data/bench");
  fs::create_directories(root / "mods/bench/songs/bench");
  fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / "assets", root / "assets");
  fs::copy_file(fs::path(VORTA_GAME_DIR) / "mods/revel/songs/plushmire/Inst.ogg",
                root / "mods/bench/songs/bench/Inst.ogg");
  const double beat = 60000.0 / 150, spacing = 30;
  const int perSection = static_cast<int>(4 * beat / spacing);
  nlohmann::json sections = nlohmann::json::array();
  for (int i = 0, s = 0; i < notes; ++s) {
    nlohmann::json list = nlohmann::json::array();
    for (int k = 0; k < perSection && i < notes; ++k, ++i)
      list.push_back({i * spacing, (i * 3 + i / 4) % 8, i % 4 == 0 ? 150.0 : 0.0});
    sections.push_back({{"sectionNotes", list},
                        {"sectionBeats", 4},
                        {"mustHitSection", s % 2 == 0},
                        {"gfSection", false},
                        {"bpm", 150.0},
                        {"changeBPM", false},
                        {"altAnim", false}});
  }
  nlohmann::json events = nlohmann::json::array();
  for (double t = 0; t < notes * spacing; t += beat) events.push_back({t, {{"Add Camera Zoom", "", ""}}});
  bench::writeBenchChart(root / "mods/bench/data/bench/bench.json", sections, events);
  return root;
}

void BM_ChartEditorPlaying(benchmark::State& state) {
  const int noteCount = static_cast<int>(state.range(0));
  if (!fs::exists(fs::path(VORTA_GAME_DIR) / "mods/revel/songs/plushmire/Inst.ogg")) {
    state.SkipWithError("the generated content is not built");
    return;
  }
  setenv("VORTA_BACKEND", "headless", 0);
  const fs::path previous = fs::current_path(), root = makeGame(noteCount);
  fs::current_path(root);
  runtime::setTraceSink([](std::string_view) {});
  backend::ClientPrefs::loadDefaultKeys();
  backend::ClientPrefs::loadPrefs();
  backend::Controls::instance = runtime::make<backend::Controls>();
  backend::Mods::currentModDirectory = "bench";
  flixel::FlxG::fixedTimestep = true;
  flixel::FlxG::autoPause = false;
  double mean = 0, worst = 0;
  int frames = 0, sections = 0;
  for (auto _ : state) {
    states::PlayState::SONG = backend::Song::loadFromJson("bench", "bench");
    states::editors::ChartingState::curSec = 0;
    auto game =
        runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::editors::ChartingState>(); });
    game->step(60);  // the wipe in
    auto* editor = dynamic_cast<states::editors::ChartingState*>(flixel::FlxG::state());
    editor->curZoom = editor->zoomList->length() - 1;
    editor->updateZoom();
    flixel::FlxG::sound->music->play();
    double total = 0;
    worst = 0;
    frames = 60 * 30;
    for (int i = 0; i < frames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      game->step(1);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      total += ms;
      worst = std::max(worst, ms);
    }
    mean = total / frames;
    sections = states::editors::ChartingState::curSec;
    game->destroy();
  }
  state.counters["mean_ms"] = mean;
  state.counters["worst_ms"] = worst;
  state.counters["sections_paged"] = sections;
  runtime::setTraceSink({});
  fs::current_path(previous);
  fs::remove_all(root);
}
BENCHMARK(BM_ChartEditorPlaying)->Arg(2500)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
