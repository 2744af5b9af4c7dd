// Music position accuracy: plays a 60-second stream on the real OpenAL device (the null
// driver when there is no sound card) and compares the interpolated position with the
// device's own sample position, two ways:
//  - clock: at every poll, against where the device clock says the mixer stands (the
//    offset it reported for a moment of its clock, run on to now by that clock, with the
//    two clocks' offset taken afterwards from the whole run);
//  - period: each time the plain sample offset moves on a mixing period, against that
//    offset (this one also counts how late the mixer thread woke).
// And the time to open a sound file, whole or with a long tail of junk after its pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lime/media/AudioDevice.h"
#include "lime/media/AudioSource.h"
#include "lime/media/VorbisStream.h"

namespace {

std::string makeTrack(int seconds) {
  auto path = std::filesystem::temp_directory_path() / ("vorta-bench-" + std::to_string(seconds) + "s.ogg");
  if (!std::filesystem::exists(path)) {
    std::string cmd =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=220:duration=" + std::to_string(seconds) +
        ":sample_rate=44100 -ac 2 -c:a libvorbis '" + path.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
  }
  return path.string();
}

int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Poll {
  int64_t steady;
  double position;  // what the game reads
  double mixerMs;   // where the mixer stood ...
  int64_t clockNs;  // ... at this device-clock time
};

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
    auto voice = lime::media::AudioSource::create();
    lime::media::AudioSource& src = *voice;
    src.openStream(track);
    src.play();
    std::vector<Poll> polls;
    polls.reserve(static_cast<size_t>(seconds) * 2500);
    double periodWorst = 0, periodSum = 0;
    long periods = 0;
    const int64_t start = steadyNs();
    int64_t last = start;
    double prevPos = src.positionMs(), prevRaw = src.deviceMs();
    while (src.playing() && steadyNs() - start < int64_t(seconds) * 1000000000) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      const int64_t now = steadyNs();
      const double dt = (now - last) / 1e6;
      src.update(dt);  // may decode the next stream chunk: read the clocks after it
      last = now;
      const int64_t at = steadyNs();
      const double pos = src.positionMs();
      Poll p{at, pos, 0, 0};
      if (src.deviceClockPosition(p.mixerMs, p.clockNs)) polls.push_back(p);
      const double raw = src.deviceMs();
      if (raw > prevRaw) {
        double err = std::fabs(prevPos + dt - raw);
        if (periods > 2) {  // skip the start-up periods
          periodWorst = std::max(periodWorst, err);
          periodSum += err;
        }
        ++periods;
      }
      prevRaw = raw;
      prevPos = pos;
    }
    // The device clock's offset from the steady clock, over the whole run: the smallest
    // gap seen (a poll just after a mixing period).
    int64_t offset = INT64_MAX;
    for (const Poll& p : polls) offset = std::min(offset, p.steady - p.clockNs);
    double clockWorst = 0, clockSum = 0;
    long counted = 0;
    for (const Poll& p : polls) {
      if (p.steady - start < 1000000000) continue;  // the first second settles the estimate
      const double truth = p.mixerMs + (p.steady - offset - p.clockNs) / 1e6;
      const double err = std::fabs(p.position - truth);
      clockWorst = std::max(clockWorst, err);
      clockSum += err;
      ++counted;
    }
    state.counters["periods"] = static_cast<double>(periods);
    state.counters["period_mean_ms"] = periods > 3 ? periodSum / (periods - 3) : 0;
    state.counters["period_worst_ms"] = periodWorst;
    state.counters["clock_polls"] = static_cast<double>(counted);
    state.counters["clock_mean_ms"] = counted ? clockSum / counted : 0;
    state.counters["clock_worst_ms"] = clockWorst;
  }
}
BENCHMARK(BM_MusicPositionAccuracy)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

// Opening a 10-second song followed by 0 or 100 MiB of junk (left as a hole in the file):
// only the sound's own pages are read, so the tail costs next to nothing.
void BM_OpenSoundWithJunkTail(benchmark::State& state) {
  const std::string track = makeTrack(10);
  if (track.empty()) {
    state.SkipWithError("no ffmpeg");
    return;
  }
  const auto junk = static_cast<std::uintmax_t>(state.range(0)) << 20;
  const auto file = std::filesystem::temp_directory_path() / "vorta-bench-junk-tail.ogg";
  std::filesystem::copy_file(track, file, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(file, std::filesystem::file_size(track) + junk);
  for (auto _ : state) {
    lime::media::VorbisStream s;
    if (!s.open(file.string())) {
      state.SkipWithError(s.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(s.totalFrames());
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_OpenSoundWithJunkTail)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
