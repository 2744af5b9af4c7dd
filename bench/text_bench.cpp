// Text costs per frame: a 100-character FlxText set every frame, either to the text it
// already shows (nothing is drawn again) or to a new text (laid out and rasterized
// again), plain and with the outline the HUD texts use.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "flixel/text/FlxText.h"
#include "tests/fixtures/textsound/GameFont.h"

namespace {

using flixel::text::FlxText;
using flixel::text::FlxTextBorderStyle;

const std::string kFont = textsound::gameFont("vcr.ttf");

// Two different 100-character score lines.
std::string line(int variant) {
  std::string s = "Score: " + std::to_string(123450 + variant) + " | Misses: " + std::to_string(variant) +
                  " | Rating: Sick! (98.76%) - FC | Combo: 321 | Accuracy meter on";
  s.resize(100, '.');
  return s;
}

runtime::Ref<FlxText> hudText(bool outline) {
  setenv("VORTA_BACKEND", "headless", 0);
  auto t = runtime::make<FlxText>(0, 680, 1280, line(0), 20);
  t->setFormat(kFont, 20, int(0xFFFFFFFF), "center", outline ? FlxTextBorderStyle::OUTLINE : FlxTextBorderStyle::NONE,
               0xFF000000);
  if (outline) t->setBorderSize(1.25);
  t->drawFrame();
  return t;
}

void BM_SameTextEveryFrame(benchmark::State& state) {
  auto t = hudText(state.range(0) != 0);
  const std::string same = line(0);
  for (auto _ : state) {
    t->setText(same);
    t->drawFrame();
  }
  state.counters["renders"] = t->renderCount();
}
BENCHMARK(BM_SameTextEveryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NewTextEveryFrame(benchmark::State& state) {
  auto t = hudText(state.range(0) != 0);
  const std::string a = line(1), b = line(2);
  bool flip = false;
  for (auto _ : state) {
    t->setText((flip = !flip) ? a : b);
    t->drawFrame();
  }
}
BENCHMARK(BM_NewTextEveryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
