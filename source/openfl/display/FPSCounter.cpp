/*
 * Keeps a running clock from the frame deltas and stores one time stamp per frame, so the number
 * of stamps left in the window is the frame count. That count and the one saved from the frame
 * before give the shown rate, while a replaceable function supplies the memory figure. The default
 * source reads /proc and so depends on Linux.
 */
#include "openfl/display/FPSCounter.h"

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "backend/ClientPrefs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"

namespace openfl::display {

namespace {

// The second number in statm is the resident size in pages, hence the multiplication by the page
// size. A missing or unreadable file gives 0 instead of an error.
int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
}

// Falls back to 60 while no settings object exists, so the counter can run before the settings are
// loaded.
int framerateSetting() { return backend::ClientPrefs::data ? backend::ClientPrefs::data->framerate : 60; }

}  // namespace

std::function<int64_t()> FPSCounter::memoryInUse = residentBytes;

FPSCounter::FPSCounter(double atX, double atY, int color) {
  x = atX;
  y = atY;
  selectable = false;
  mouseEnabled = false;
  setDefaultTextFormat(text::TextFormat("_sans", 14, color & 0xFFFFFF));
  setAutoSize("left");
  multiline = true;
  setText("FPS: ");
}

void FPSCounter::__enterFrame(int deltaTime) {
  currentTime += deltaTime;
  auto& stamps = times->items;
  stamps.push_back(currentTime);
  // An entry exactly 1000 ms old stays: the window is the last second inclusive.
  size_t drop = 0;
  while (drop < stamps.size() && currentTime - 1000 > stamps[drop]) ++drop;
  // Stamps are in the order they were added, so the scan can stop at the first one still inside
  // the window and erase a single front block.
  stamps.erase(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(drop));

  const int count = static_cast<int>(stamps.size());
  // Mean of two counts, halves rounded up: 60 now and 59 before give 59.5, shown as 60.
  currentFPS = static_cast<int>(std::floor((count + cacheCount) / 2.0 + 0.5));
  const int limit = framerateSetting();
  if (currentFPS > limit) currentFPS = limit;

  if (count != cacheCount) {
    // A 64-bit byte count: past 2 GiB a 32-bit one would turn negative.
    const double megabytes = static_cast<double>(memoryInUse()) / 1000000.0;
    const double memory = std::abs(std::floor(megabytes * 10 + 0.5) / 10);
    // With a limit of 60, a rate of 30 is slow and 31 is not.
    const bool slow = memory > 3000 || limit / 2.0 >= currentFPS;
    setTextColor(slow ? 0xFF0000 : 0xFFFFFF);
    setText("FPS: " + std::to_string(currentFPS) + "\nMemory: " + runtime::numberToString(memory) + " MB\n");
  }
  // Saved last, because both the mean and the change test above need the previous frame's count.
  cacheCount = count;
}

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::FPSCounter, "openfl.display.FPS", openfl::text::TextField) {
  using openfl::display::FPSCounter;
  b.ctor<double, double, int>(runtime::arg("x") = 10, runtime::arg("y") = 10, runtime::arg("color") = 0x000000)
      .field("currentFPS", &FPSCounter::currentFPS)
      .field("cacheCount", &FPSCounter::cacheCount)
      .field("currentTime", &FPSCounter::currentTime)
      .field("times", &FPSCounter::times)
      .method("__enterFrame", &FPSCounter::__enterFrame);
}

// Older mods name the counter by its former class name.
static const bool vortaFormerNameAlias = [] {
  runtime::Registry::instance().alias("openfl.display.FPSCounter", openfl::display::FPSCounter::staticClass());
  return true;
}();
