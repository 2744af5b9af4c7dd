// Runtime speed: by-name field access through the registry (what scripts, tweens and
// settings do every frame) and reading a large chart with the lenient JSON reader next to
// nlohmann-json parsing the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Json.h"

namespace {

using runtime::Dynamic;

// A sprite-sized class: 30 members of the kinds game classes bind (plain fields of each
// type, properties, methods), so the lookup table is as big as a real one.
class Sprite30 : public runtime::Object {
  // The starting values set here are what the get benchmark reads, as it makes a fresh sprite and
  // writes nothing to it.
  VORTA_CLASS(Sprite30)
  double x = 0, y = 0, width = 0, height = 0, angle = 0, alpha = 1;
  double scrollX = 1, scrollY = 1, offsetX = 0, offsetY = 0, originX = 0, originY = 0;
  int ID = 0, frame = 0, facing = 0, color = 0;
  bool visible = true, active = true, alive = true, exists = true, flipX = false, flipY = false, antialiasing = true;
  std::string name = "sprite", animName = "idle";
  // Backs two registered names: "zoom" reaches it as a plain field, "scale" through getScale and
  // setScale. A write through either name shows up in both.
  double zoom = 1;
  double getScale() const { return zoom; }
  void setScale(double s) { zoom = s; }
  int getFrames() const { return frame + 1; }
  void kill() { alive = exists = false; }
  void revive() { alive = exists = true; }
};

}  // namespace

VORTA_REGISTER(Sprite30, "bench.Sprite30", runtime::Object) {
  // The strings given here are the names the benchmarks look up, so every entry of kNames needs a
  // match in this chain. The chain binds 30 members, and a change to their number changes the size
  // of the table being measured. numFrames is bound with a getter alone.
  b.ctor<>()
      .field("x", &Sprite30::x)
      .field("y", &Sprite30::y)
      .field("width", &Sprite30::width)
      .field("height", &Sprite30::height)
      .field("angle", &Sprite30::angle)
      .field("alpha", &Sprite30::alpha)
      .field("scrollX", &Sprite30::scrollX)
      .field("scrollY", &Sprite30::scrollY)
      .field("offsetX", &Sprite30::offsetX)
      .field("offsetY", &Sprite30::offsetY)
      .field("originX", &Sprite30::originX)
      .field("originY", &Sprite30::originY)
      .field("ID", &Sprite30::ID)
      .field("frame", &Sprite30::frame)
      .field("facing", &Sprite30::facing)
      .field("color", &Sprite30::color)
      .field("visible", &Sprite30::visible)
      .field("active", &Sprite30::active)
      .field("alive", &Sprite30::alive)
      .field("exists", &Sprite30::exists)
      .field("flipX", &Sprite30::flipX)
      .field("flipY", &Sprite30::flipY)
      .field("antialiasing", &Sprite30::antialiasing)
      .field("name", &Sprite30::name)
      .field("animName", &Sprite30::animName)
      .prop("scale", &Sprite30::getScale, &Sprite30::setScale)
      .prop("numFrames", &Sprite30::getFrames)
      .method("kill", &Sprite30::kill)
      .method("revive", &Sprite30::revive)
      .field("zoom", &Sprite30::zoom);
}

namespace {

// Names from the start, middle and end of the declaration, read in turn so the
// benchmark does not measure one hot hash bucket.
constexpr std::array<const char*, 8> kNames = {"x", "alpha", "originY", "color", "visible", "flipY", "scale", "zoom"};

// Makes the sprite through the registry by its registered name, so the string must match the one
// in VORTA_REGISTER exactly.
Dynamic makeSprite() {
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass("bench.Sprite30");
  return cls->create({});
}

void BM_RegistryFieldGet(benchmark::State& state) {
  Dynamic sprite = makeSprite();
  size_t i = 0;
  for (auto _ : state) {
    // The mask stands in for a modulo and works because kNames has eight entries, a power of two:
    // i = 9 gives 9 & 7 = 1, "alpha". A list of another length needs another way to wrap.
    Dynamic v = sprite.get(kNames[i++ & 7]);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryFieldGet);

void BM_RegistryFieldSet(benchmark::State& state) {
  Dynamic sprite = makeSprite();
  // One double is written to members of several types: color is an int, visible and flipY are
  // bools, and scale goes through its setter. The time is therefore a mix over these kinds, not
  // the cost of a plain double store.
  const Dynamic value(0.5);
  size_t i = 0;
  for (auto _ : state) sprite.set(kNames[i++ & 7], value);
  benchmark::DoNotOptimize(sprite.get("x"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryFieldSet);

// A chart as the chart editor writes it (tab-indented, one item per line): 10,000 notes
// at full-precision times in sections of three, an event entry per section, about 2 MB.
const std::string& chartText() {
  static const std::string text = [] {
    using runtime::Anon;
    using runtime::Array;
    auto list = [](std::initializer_list<Dynamic> items) {
      return Dynamic(runtime::make<Array>(std::vector<Dynamic>(items)));
    };
    auto sections = runtime::make<Array>();
    auto events = runtime::make<Array>();
    // A quarter of a beat at 155 beats a minute, about 96.774 ms. It is not a round number, which
    // gives the note times their long fractions.
    const double stepMs = 60000.0 / 155 / 4;
    const int kNotes = 10000, kPerSection = 3;
    // The note count ends the loop, not a section count: 10,000 notes in threes make 3,333 full
    // sections and a last one with a single note.
    for (int s = 0, note = 0; note < kNotes; ++s) {
      auto section = runtime::make<Anon>();
      auto notes = runtime::make<Array>();
      for (int n = 0; n < kPerSection && note < kNotes; ++n, ++note) {
        auto item = runtime::make<Array>();
        // Since note is s * 3 + n, note % 3 equals n, and the notes of a section fall on its steps
        // 0, 5 and 10. With s = 1 and n = 2 that is step 26, about 2516.1 ms. Times rise through
        // the whole chart.
        item->push(Dynamic((s * 16 + n * 4 + note % 3) * stepMs));
        item->push(Dynamic(note % 8));
        // Every fifth note has a length of one to four steps: note 5 gets 1 + 5 % 4 = 2 steps,
        // about 193.5 ms.
        item->push(Dynamic(note % 5 == 0 ? stepMs * (1 + note % 4) : 0.0));
        // Only every seventh note has a fourth element, so rows differ in length: note 7 gets "Alt
        // Animation", note 14 "Hurt Note".
        if (note % 7 == 0) item->push(Dynamic(note % 14 == 0 ? "Hurt Note" : "Alt Animation"));
        notes->push(Dynamic(item));
      }
      section->setField("sectionNotes", Dynamic(notes));
      section->setField("sectionBeats", Dynamic(4));
      section->setField("mustHitSection", Dynamic(s % 2 == 0));
      section->setField("gfSection", Dynamic(false));
      section->setField("altAnim", Dynamic(s % 9 == 0));
      section->setField("changeBPM", Dynamic(false));
      section->setField("bpm", Dynamic(155));
      section->setField("typeOfSection", Dynamic(0));
      section->setField("lengthInSteps", Dynamic(16));
      sections->push(Dynamic(section));
      // An entry is a time, here the section's first step, followed by a list of three events that
      // share it.
      events->push(list({Dynamic(s * 16 * stepMs),
                         list({list({"Add Camera Zoom", "0.015", "0.03"}), list({"Play Animation", "hey", "bf"}),
                               list({"Change Scroll Speed", "1.1", "0.5"})})}));
    }
    auto song = runtime::make<Anon>();
    song->setField("song", Dynamic("Benchmark Song"));
    song->setField("notes", Dynamic(sections));
    song->setField("events", Dynamic(events));
    song->setField("bpm", Dynamic(155));
    song->setField("needsVoices", Dynamic(true));
    song->setField("speed", Dynamic(2.6));
    song->setField("player1", Dynamic("bf"));
    song->setField("player2", Dynamic("dad"));
    song->setField("gfVersion", Dynamic("gf"));
    song->setField("stage", Dynamic("stage"));
    auto root = runtime::make<Anon>();
    root->setField("song", Dynamic(song));
    return runtime::Json::writeOrdered(Dynamic(root));
  }();
  return text;
}

void BM_ChartLenientReader(benchmark::State& state) {
  const std::string& text = chartText();
  for (auto _ : state) {
    // The parsed chart lives inside the loop body, so freeing it is timed along with the parse.
    // The other two readers do the same, which keeps the figures comparable.
    Dynamic chart = runtime::Json::parseLenient(text, "chart.json");
    benchmark::DoNotOptimize(chart);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ChartLenientReader)->Unit(benchmark::kMillisecond);

void BM_ChartNlohmann(benchmark::State& state) {
  const std::string& text = chartText();
  for (auto _ : state) {
    nlohmann::json chart = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(chart);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ChartNlohmann)->Unit(benchmark::kMillisecond);

// The strict reader for reference: the same SAX parse, building runtime values.
void BM_ChartStrictReader(benchmark::State& state) {
  const std::string& text = chartText();
  for (auto _ : state) {
    Dynamic chart = runtime::Json::parse(text, "chart.json");
    benchmark::DoNotOptimize(chart);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ChartStrictReader)->Unit(benchmark::kMillisecond);

}  // namespace
