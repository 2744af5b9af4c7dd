// Chart loading against the lenient JSON reader alone on the same text, and song-clock
// lookups on a chart with many tempo changes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/Conductor.h"
#include "backend/Song.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

namespace {

// A chart the way an editor saves one: tab-indented, one value a line, 16 notes a
// section (10,000 notes), full-precision times and a few events.
std::string makeChart(int notes) {
  std::string text =
      "{\n\t\"song\": {\n\t\t\"song\": \"Bench Song\",\n\t\t\"bpm\": 150,\n\t\t\"speed\": 2.4,\n"
      "\t\t\"needsVoices\": true,\n\t\t\"player1\": \"bf\",\n\t\t\"player2\": \"dad\",\n"
      "\t\t\"gfVersion\": \"gf\",\n\t\t\"stage\": \"stage\",\n\t\t\"notes\": [\n";
  const double step = 100.0;  // one 16th at 150 bpm
  int written = 0;
  // Ten thousand notes at 16 a section make 625 sections. The comma goes in front of every section
  // but the first, so the list does not end in one.
  for (int section = 0; written < notes; ++section) {
    if (section) text += ",\n";
    text += "\t\t\t{\n\t\t\t\t\"sectionBeats\": 4,\n\t\t\t\t\"mustHitSection\": " +
            std::string(section % 2 ? "false" : "true") +
            ",\n\t\t\t\t\"gfSection\": false,\n\t\t\t\t\"altAnim\": false,\n\t\t\t\t\"changeBPM\": false,\n"
            "\t\t\t\t\"bpm\": 150,\n\t\t\t\t\"typeOfSection\": 0,\n\t\t\t\t\"sectionNotes\": [\n";
    for (int n = 0; n < 16 && written < notes; ++n, ++written) {
      char note[256];
      // The three numbers follow from the running index. Note 8 gets a time just past 800, lane 0
      // and length 3 * 37.5 = 112.5. Lanes run 0 to 7, and every seventh note, counting from the
      // first, carries the type.
      std::snprintf(
          note, sizeof note,
          "%s\t\t\t\t\t[\n\t\t\t\t\t\t%.13f,\n\t\t\t\t\t\t%d,\n\t\t\t\t\t\t%.13f,\n\t\t\t\t\t\t\"%s\"\n\t\t\t\t\t]",
          n ? ",\n" : "", written * step + 0.1234567890123, written % 8, (written % 5) * 37.5,
          written % 7 ? "" : "Alt Animation");
      text += note;
    }
    text += "\n\t\t\t\t]\n\t\t\t}";
  }
  text +=
      "\n\t\t],\n\t\t\"events\": [\n\t\t\t[1000, [[\"Hey!\", \"BF\", \"0.6\"]]],\n"
      "\t\t\t[5000, [[\"Change Scroll Speed\", \"1.5\", \"2\"]]]\n\t\t]\n\t}\n}\n";
  return text;
}

// Holds the chart both as text and as a file in a temporary game folder, and keeps that folder the
// current directory for as long as the object lives, so relative asset paths resolve inside it.
class ChartFolder {
 public:
  ChartFolder() {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("vorta-chart-bench-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "assets" / "data" / "bench-song");
    text = makeChart(10000);
    std::ofstream(root_ / "assets" / "data" / "bench-song" / "bench-song.json", std::ios::binary) << text;
    previous_ = fs::current_path();
    fs::current_path(root_);
    runtime::setTraceSink([](std::string_view) {});
  }
  ~ChartFolder() {
    // Step back out to the directory saved by the constructor before deleting the folder, so the
    // process is not left in a directory that is gone.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
    runtime::setTraceSink({});
  }
  std::string text;

 private:
  std::filesystem::path root_, previous_;
};

// Built on the first call and shared by both loading benchmarks, so the chart is written once and
// outside the timed loops; the destructor runs at program exit.
ChartFolder& folder() {
  static ChartFolder f;
  return f;
}

void BM_LenientReaderAlone(benchmark::State& state) {
  const std::string& text = folder().text;
  for (auto _ : state) benchmark::DoNotOptimize(runtime::Json::parseLenient(text));
  state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_LenientReaderAlone)->Unit(benchmark::kMillisecond);

void BM_ChartLoadIntoRecord(benchmark::State& state) {
  // Called for its effect alone: the load below names only the song, so the chart's folder has to
  // be the current directory first.
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(backend::Song::loadFromJson("Bench Song", "Bench Song"));
  runtime::Dynamic chart = backend::Song::loadFromJson("Bench Song", "Bench Song");
  int notes = 0;
  auto* sections = chart.get("notes").as<runtime::ArrayBase>();
  for (int i = 0; i < sections->length(); ++i) notes += sections->at(i).get("sectionNotes").get("length").toInt();
  state.counters["notes"] = notes;
}
BENCHMARK(BM_ChartLoadIntoRecord)->Unit(benchmark::kMillisecond);

void BM_ConductorStepLookup(benchmark::State& state) {
  const int changes = static_cast<int>(state.range(0));
  std::string text = R"({"bpm": 100, "notes": [)";
  // Tempos alternate between 100 and 137, so each entry after the first differs from the one
  // before it.
  for (int i = 0; i < changes; ++i)
    text += std::string(i ? "," : "") + R"({"changeBPM": true, "bpm": )" + std::to_string(100 + (i % 2 ? 37 : 0)) + "}";
  text += "]}";
  backend::Conductor::set_bpm(100);
  runtime::setTraceSink([](std::string_view) {});
  backend::Conductor::mapBPMChanges(runtime::Json::parse(text));
  runtime::setTraceSink({});
  // back() needs a map with at least one change in it. The extra 2000 lets some lookups land past
  // the last change.
  const double end = backend::Conductor::bpmChangeMap->items.back()->songTime + 2000;
  // A fixed, scattered walk over the whole song so the branch predictor learns nothing.
  uint32_t seed = 12345;
  double sum = 0;
  for (auto _ : state) {
    // The seed wraps at 32 bits. Its top 24 bits give 0 to 16777215, and dividing by 16777216
    // keeps the time at or above 0 and below `end`.
    seed = seed * 1664525u + 1013904223u;
    double time = (seed >> 8) * (end / 16777216.0);
    sum += backend::Conductor::getStep(time);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["changes"] = static_cast<double>(backend::Conductor::bpmChangeMap->items.size());
}
BENCHMARK(BM_ConductorStepLookup)->Arg(500);

}  // namespace
