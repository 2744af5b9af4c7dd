// The script hosts' per-frame costs inside a running play state (headless, bot play): the
// "onUpdate" hook called on 10 Lua scripts and on 10 interpreted scripts, getProperty /
// setProperty of "boyfriend.x" called 1,000 times from one Lua script, and
// game.boyfriend.x read 1,000 times from one interpreted script. Reported per hook call
// and per property call (the us_per_call counter).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "nlohmann/json.hpp"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/HScript.h"

namespace {

namespace fs = std::filesystem;

// Sets how many script files of each kind are written and also the factor in the hook counters, so
// the two change together.
constexpr int kScripts = 10;
// Handed to the probe functions as their n and used again as the counter's factor. A probe loop
// must therefore make exactly n passes.
constexpr int kPropertyCalls = 1000;

// The running game and the two probe scripts, shared by all the benchmarks here. All four refs
// stay null when the note skin picture is missing, and the benchmarks test for that before they
// call anything.
struct Song {
  runtime::Ref<flixel::FlxGame> game;
  runtime::Ref<states::PlayState> play;
  runtime::Ref<vortalua::BopkinLua> probe;
  runtime::Ref<vortalua::HScript> hxProbe;
};

// Builds the game on the first call and hands the same one to every later caller. Callers fetch it
// before their timing loop, so the setup is not measured. The object is never deleted, so its refs
// are not released by static destruction at exit.
Song& song() {
  static Song* s = [] {
    auto* out = new Song;
    if (!fs::exists(fs::path(VORTA_GAME_DIR) / "assets/images/noteSkins/NOTE_assets.png")) return out;
    // The final 0 keeps a backend already chosen in the environment.
    setenv("VORTA_BACKEND", "headless", 0);
    // The process id keeps simultaneous runs apart. Clearing the folder first matters because an
    // id can come round again, and creating the symlink would throw if one were already there.
    const fs::path root = fs::temp_directory_path() / ("vorta-luabench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "mods/bench/data/bench");
    fs::create_directories(root / "mods/bench/scripts");
    // The real assets are linked, not copied; the generated chart and scripts go into this
    // folder's own mods tree.
    fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / "assets", root / "assets");
    nlohmann::json section = {{"sectionNotes", nlohmann::json::array({{60000.0, 0, 0}})},
                              {"sectionBeats", 4},
                              {"mustHitSection", true},
                              {"bpm", 120.0}};
    nlohmann::json chart = {{"song",
                             {{"song", "Bench"},
                              {"notes", {section}},
                              {"events", nlohmann::json::array()},
                              {"bpm", 120.0},
                              {"needsVoices", false},
                              {"speed", 1.0},
                              {"player1", "bf"},
                              {"player2", "dad"},
                              {"gfVersion", "gf"},
                              {"stage", "stage"}}}};
    std::ofstream(root / "mods/bench/data/bench/bench.json") << chart.dump();
    // The body is a single addition, so the measured time is mostly the cost of reaching the hook.
    // Each stream is a temporary, closed at the end of its statement, so the file is complete
    // before the game looks for it.
    for (int i = 0; i < kScripts; ++i)
      std::ofstream(root / "mods/bench/scripts" / ("s" + std::to_string(i) + ".lua"))
          << "local t = 0\nfunction onUpdate(elapsed) t = t + elapsed end\n";
    for (int i = 0; i < kScripts; ++i)
      std::ofstream(root / "mods/bench/scripts" / ("h" + std::to_string(i) + ".hx"))
          << "var t = 0.0;\nfunction onUpdate(elapsed) { t = t + elapsed; }\n";
    // Here 0...n stops before n, so n = 1000 gives passes 0 to 999. loopOnly is the baseline for
    // reads.
    std::ofstream(root / "probe.hx") << R"(
      function reads(n) { var x = 0.0; for (i in 0...n) x = game.boyfriend.x; return x; }
      function loopOnly(n) { var x = 0; for (i in 0...n) x = x + i; return x; }
    )";
    // Lua's upper bound is inclusive, so 1 to n is also 1,000 passes. writes leaves boyfriend.x at
    // n, and since the game is shared, later benchmarks start from that value.
    std::ofstream(root / "probe.lua") << R"(
      function reads(n) local x = 0 for i = 1, n do x = getProperty('boyfriend.x') end return x end
      function writes(n) for i = 1, n do setProperty('boyfriend.x', i) end end
      function loopOnly(n) local x = 0 for i = 1, n do x = x + i end return x end
    )";
    // The relative names used below, such as probe.lua, resolve against this folder, so the move
    // has to come before the scripts are opened.
    fs::current_path(root);
    // The scripts' files are judged against the game folder, which is this one now.
    runtime::sys::Sandbox::setRoot(root);
    // Drops trace text, so printing does not mix with the benchmark's output.
    runtime::setTraceSink([](std::string_view) {});
    backend::ClientPrefs::loadDefaultKeys();
    backend::ClientPrefs::loadPrefs();
    backend::Controls::instance = runtime::make<backend::Controls>();
    // Set after the preferences are loaded, so that loading cannot replace it.
    backend::ClientPrefs::data->gameplaySettings->set(runtime::Dynamic("botplay"), runtime::Dynamic(true));
    backend::Mods::currentModDirectory = "bench";
    flixel::FlxG::fixedTimestep = true;
    flixel::FlxG::autoPause = false;
    states::PlayState::SONG = backend::Song::loadFromJson("bench", "bench");
    out->game = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    // Read back only once the game has been constructed. No benchmark here steps the game; they
    // call the hooks directly on this state.
    out->play = runtime::Ref<states::PlayState>(states::PlayState::instance);
    out->probe = runtime::make<vortalua::BopkinLua>(runtime::Dynamic("probe.lua"));
    out->hxProbe = vortalua::HScript::create(nullptr, "probe.hx");
    return out;
  }();
  return *s;
}

void BM_OnUpdateOn10Scripts(benchmark::State& state) {
  Song& s = song();
  if (!s.play) return state.SkipWithError("the generated content is not built");
  // Built once, outside the loop, so allocating the arguments is not timed.
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(1.0 / 60)});
  for (auto _ : state) benchmark::DoNotOptimize(s.play->callOnLuas("onUpdate", args));
  // Rate with invert gives measured time divided by this count: 500 iterations of 10 scripts
  // divide it by 5,000.
  state.counters["us_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OnUpdateOn10Scripts)->Unit(benchmark::kMicrosecond);

// Runs one script call per iteration, each making kPropertyCalls calls inside.
template <class Call>
void perInnerCall(benchmark::State& state, bool ready, Call call) {
  // Leaves before call is ever invoked, so the callers' lambdas may use a probe that is null when
  // ready is false.
  if (!ready) return state.SkipWithError("the generated content is not built");
  for (auto _ : state) benchmark::DoNotOptimize(call());
  state.counters["us_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPropertyCalls,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The named function must exist in probe.lua and take the pass count as its one argument.
void propertyCalls(benchmark::State& state, const char* function) {
  Song& s = song();
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(kPropertyCalls)});
  perInnerCall(state, bool(s.play), [&] { return s.probe->call(function, args); });
}

void BM_GetPropertyBoyfriendX(benchmark::State& state) { propertyCalls(state, "reads"); }
void BM_SetPropertyBoyfriendX(benchmark::State& state) { propertyCalls(state, "writes"); }
// The Lua loop alone, to show what the 1,000 calls cost beyond it.
void BM_LoopWithoutCalls(benchmark::State& state) { propertyCalls(state, "loopOnly"); }
BENCHMARK(BM_GetPropertyBoyfriendX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPropertyBoyfriendX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopWithoutCalls)->Unit(benchmark::kMicrosecond);

void BM_HScriptOnUpdateOn10Scripts(benchmark::State& state) {
  Song& s = song();
  if (!s.play) return state.SkipWithError("the generated content is not built");
  // The counter divides by kScripts, so a different number of running scripts would give a false
  // cost per call.
  if (s.play->hscriptArray->length() != kScripts) return state.SkipWithError("the interpreted scripts did not start");
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(1.0 / 60)});
  for (auto _ : state) benchmark::DoNotOptimize(s.play->callOnHScript("onUpdate", args));
  state.counters["us_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HScriptOnUpdateOn10Scripts)->Unit(benchmark::kMicrosecond);

// Unlike the Lua probe, this one takes both the function name and the argument array as Dynamic
// values.
void hscriptCalls(benchmark::State& state, const char* function) {
  Song& s = song();
  runtime::Dynamic args(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(kPropertyCalls)}));
  perInnerCall(state, bool(s.hxProbe), [&] { return s.hxProbe->call(runtime::Dynamic(function), args); });
}
void BM_HScriptReadBoyfriendX(benchmark::State& state) { hscriptCalls(state, "reads"); }
// Subtract this from the read figure to estimate what one game.boyfriend.x lookup adds to a bare
// interpreted pass.
void BM_HScriptLoopWithoutReads(benchmark::State& state) { hscriptCalls(state, "loopOnly"); }
BENCHMARK(BM_HScriptReadBoyfriendX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HScriptLoopWithoutReads)->Unit(benchmark::kMicrosecond);

}  // namespace
