// The frame-rate setting against the real loop: for 60, 120 and 240 frames a second,
// set the way the graphics options set it, the game runs its application loop in a
// window for two seconds and counts the frames drawn and the updates run. Under Xvfb
// the counters show the rates the player gets; without a display it is skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "lime/app/Application.h"
#include "lime/app/Backend.h"

namespace {

constexpr double kSeconds = 2;

// Counts its updates and ends the loop after kSeconds of real time.
class CountingState : public flixel::FlxState {
 public:
  void update(double elapsed) override {
    flixel::FlxState::update(elapsed);
    ++updates;
    if (lime::app::Backend::instance().now() - started >= kSeconds) lime::app::Application::current()->quit(0);
  }
  double started = 0;
  int updates = 0;
};

void BM_RealFrameRate(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || lime::app::Backend::instance().isHeadless()) {
    state.SkipWithError("no display");
    return;
  }
  const int fps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto app = runtime::make<lime::app::Application>();
    auto screen = runtime::make<CountingState>();
    auto game = runtime::Ref<flixel::FlxGame>(new flixel::FlxGame(1280, 720, [screen] { return screen; }));
    backend::ClientPrefs::applyFramerate(fps);
    const int framesBefore = app->frameCount();
    screen->started = lime::app::Backend::instance().now();
    game->run();
    const double seconds = lime::app::Backend::instance().now() - screen->started;
    state.counters["draws_per_s"] = (app->frameCount() - framesBefore) / seconds;
    state.counters["updates_per_s"] = screen->updates / seconds;
    game->destroy();
  }
}
BENCHMARK(BM_RealFrameRate)->Arg(60)->Arg(120)->Arg(240)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
