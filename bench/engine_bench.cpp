// Engine core speed: one frame of 10,000 running tweens (each moving a field of an
// object by name, as scripts' tweens do) and 10,000 running timers, and one update of a
// group of 10,000 moving objects. Each should stay well under a millisecond. Last, the
// application loop's pacing: a second of 60 empty frames should take a second of real
// time and next to no processor time (it sleeps between frames, it does not spin).
#include <benchmark/benchmark.h>

#include <vector>

#include "flixel/FlxObject.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "lime/app/Application.h"
#include "lime/app/IModule.h"
#include "runtime/Anon.h"

namespace {

using runtime::Dynamic;
constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60;

void BM_TweensAndTimersFrame(benchmark::State& state) {
  auto& tweens = flixel::tweens::FlxTween::globalManager();
  auto& timers = flixel::util::FlxTimer::globalManager();
  tweens.clear();
  timers.clear();
  std::vector<runtime::Ref<flixel::FlxObject>> objects;
  flixel::tweens::TweenOptions options;
  options.type = flixel::tweens::FlxTween::PINGPONG;  // runs for as long as the benchmark does
  auto values = runtime::make<runtime::Anon>();
  values->setField("x", Dynamic(500.0));
  int fired = 0;
  for (int i = 0; i < kCount; ++i) {
    objects.push_back(runtime::make<flixel::FlxObject>(i, 0, 10, 10));
    flixel::tweens::FlxTween::tween(objects.back().get(), Dynamic(values), 1.0 + i % 7, options);
    // Spread over a range so some fire on each frame, most only count down.
    runtime::make<flixel::util::FlxTimer>()->start(
        0.5 + (i % 100) * 0.01, [&](flixel::util::FlxTimer&) { ++fired; }, 0);
  }
  for (auto _ : state) {
    tweens.update(kFrame);
    timers.update(kFrame);
  }
  benchmark::DoNotOptimize(fired);
  state.counters["tweens"] = static_cast<double>(tweens.size());
  state.counters["timers"] = static_cast<double>(timers.size());
  tweens.clear();
  timers.clear();
}
BENCHMARK(BM_TweensAndTimersFrame)->Unit(benchmark::kMicrosecond);

void BM_GroupUpdate(benchmark::State& state) {
  auto group = runtime::make<flixel::group::FlxGroup>();
  for (int i = 0; i < kCount; ++i) {
    auto o = runtime::make<flixel::FlxObject>(i, i, 10, 10);
    o->velocity->set(30, -20);
    o->acceleration->set(0, 100);
    o->angularVelocity = 45;
    group->add(o.get());
  }
  for (auto _ : state) group->update(kFrame);
  state.counters["members"] = group->length();
  group->destroy();
}
BENCHMARK(BM_GroupUpdate)->Unit(benchmark::kMicrosecond);

struct CountingModule : lime::app::IModule {
  void onEvent(const lime::app::InputEvent&) override {}
  void onFrame(double) override { ++frames; }
  int frames = 0;
};

void BM_PacedSecondOfFrames(benchmark::State& state) {
  setenv("VORTA_QUIT_AFTER_FRAMES", "60", 1);
  CountingModule module;
  for (auto _ : state) {
    auto app = runtime::make<lime::app::Application>();
    app->setFrameRate(60);
    app->setModule(&module);
    app->exec();
    app->setModule(nullptr);
  }
  unsetenv("VORTA_QUIT_AFTER_FRAMES");
  state.counters["frames"] = benchmark::Counter(module.frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PacedSecondOfFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
