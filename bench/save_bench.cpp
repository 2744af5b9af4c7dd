// A big save: a player with many mods holds tens of thousands of song scores. Building a
// record field by field, reading the main save, and a flush of it (the rules merging with
// the file, the write) must all grow in step with the number of scores.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/SaveKeeper.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Anon.h"

namespace {

namespace fs = std::filesystem;
using flixel::util::FlxSave;
using runtime::Dynamic;

// A main save holding `scores` song scores and ratings, in a user data folder of its own.
class BigSave {
 public:
  explicit BigSave(int scores) : root_(fs::temp_directory_path() / ("vorta-save-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "bench");
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    FlxSave::readUserDataFolder();
    FlxSave::setRules("bopkin", &backend::SaveKeeper::keepMain);  // as the game has it
    std::string items, ratings;
    for (int i = 0; i < scores; ++i) {
      const std::string key = "\"mod" + std::to_string(i % 97) + "-song-" + std::to_string(i) + "-hard\"";
      items += (i ? "," : "") + key + ":" + std::to_string(1000 + i * 7);
      ratings += (i ? "," : "") + key + ":0.9" + std::to_string(i % 10);
    }
    std::ofstream(root_ / "bench" / "bopkin.json")
        << R"({"downScroll":false,"framerate":60,"songScores":{"$map":"string","items":{)" << items
        << R"(}},"songRating":{"$map":"string","items":{)" << ratings << "}}}";
  }
  ~BigSave() {
    std::error_code ec;
    fs::remove_all(root_, ec);
    unsetenv("XDG_DATA_HOME");
    FlxSave::readUserDataFolder();
  }

 private:
  fs::path root_;
};

void BM_BuildRecord(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto record = runtime::make<runtime::Anon>();
    for (int i = 0; i < fields; ++i) record->setField("song-" + std::to_string(i), Dynamic(i));
    benchmark::DoNotOptimize(record->find("song-0"));
  }
  state.SetComplexityN(fields);
}
BENCHMARK(BM_BuildRecord)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ReadSave(benchmark::State& state) {
  BigSave files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FlxSave save;
    save.bind("bopkin", "bench");
    benchmark::DoNotOptimize(save.isEmpty());
    save.destroy();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSave)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A changed setting, then the flush that saves it.
void BM_Flush(benchmark::State& state) {
  BigSave files(static_cast<int>(state.range(0)));
  FlxSave save;
  save.bind("bopkin", "bench");
  int round = 0;
  for (auto _ : state) {
    save.data.set("framerate", Dynamic(60 + (++round % 2)));
    benchmark::DoNotOptimize(save.flush());
  }
  save.destroy();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Flush)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
