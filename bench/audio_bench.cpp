// Music position accuracy: plays a 60-second stream on the real OpenAL device (the null
// driver when there is no sound card) and compares the interpolated position with the
// device's sample position each time the device reports a new mixing period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "lime/media/AudioDevice.h"
#include "lime/media/AudioSource.h"

namespace {

std::string makeTrack(int seconds) {
  auto path = std::filesystem::temp_directory_path() / ("vorta-bench-" + std::to_string(seconds) + "s.ogg");
  if (!std::filesystem::exists(path)) {
    std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=220:duration=" +
                      std::to_string(seconds) + ":sample_rate=44100 -ac 2 -c:a libvorbis '" + path.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
  }
  return path.string();
}

void BM_MusicPositionAccuracy(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  setenv("ALSOFT_DRIVERS", "null", 0);
  unsetenv("VORTA_BACKEND");
  std::string track = makeTrack(seconds);
  if (track.empty() || !lime::media::AudioDevice::instance().available()) {
    state.SkipWithError("no audio device or no ffmpeg");
    return;
  }
  for (auto _ : state) {
    lime::media::AudioSource src;
    src.openStream(track);
    src.play();
    double worst = 0, sum = 0;
    long periods = 0;
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    double prevPos = src.positionMs(), prevRaw = src.deviceMs();
    while (src.playing() && std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      auto now = std::chrono::steady_clock::now();
      double dt = std::chrono::duration<double, std::milli>(now - last).count();
      src.update(dt);
      last = now;
      double raw = src.deviceMs();
      if (raw != prevRaw && raw > prevRaw) {
        // The device just reported a new period, exact at this moment: how far off was
        // the interpolated clock?
        double predicted = prevPos + dt;
        double err = std::fabs(predicted - raw);
        if (periods > 2) {  // skip the start-up periods
          worst = std::max(worst, err);
          sum += err;
        }
        ++periods;
      }
      prevRaw = raw;
      prevPos = src.positionMs();
    }
    state.counters["periods"] = static_cast<double>(periods);
    state.counters["mean_error_ms"] = periods > 3 ? sum / (periods - 3) : 0;
    state.counters["worst_error_ms"] = worst;
  }
}
BENCHMARK(BM_MusicPositionAccuracy)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
