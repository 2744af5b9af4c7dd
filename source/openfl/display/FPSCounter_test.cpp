/*
 * Drives the counter by calling its frame handler directly with chosen deltas, with fresh settings
 * and a fixed memory figure in place of the real ones. Most cases fill the stamp list by hand, so
 * an exact frame count and previous count can be set without simulating a whole second.
 */
#include "openfl/display/FPSCounter.h"

#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"

namespace {

using openfl::display::FPSCounter;

class Counter : public ::testing::Test {
 protected:
  void SetUp() override {
    savedData_ = backend::ClientPrefs::data;
    backend::ClientPrefs::data = runtime::make<backend::SaveVariables>();
    FPSCounter::memoryInUse = [this] { return bytes_; };
  }
  void TearDown() override {
    backend::ClientPrefs::data = savedData_;
    FPSCounter::memoryInUse = savedMemory_;
  }
  // A frame that finds `count` stamps in the last second after `previous` on the frame
  // before.
  void frameWith(FPSCounter& c, int count, int previous) {
    // One stamp short of count, because the frame handler adds its own before counting.
    c.times->items.assign(count - 1, c.currentTime);
    c.cacheCount = previous;
    // A delta of 0 leaves the clock where it is, so none of the stamps just assigned can expire.
    c.__enterFrame(0);
  }
  int64_t bytes_ = 512'500'000;
  runtime::Ref<backend::SaveVariables> savedData_;
  // Initialised when the fixture is constructed, before SetUp installs the fake, so it holds the
  // real function for TearDown.
  std::function<int64_t()> savedMemory_ = FPSCounter::memoryInUse;
};

TEST_F(Counter, FirstFrameShowsOneAtOnce) {
  FPSCounter c(10, 3, 0xFFFFFF);
  EXPECT_EQ(c.getText(), "FPS: ");
  c.__enterFrame(16);
  EXPECT_EQ(c.currentFPS, 1);
  EXPECT_EQ(c.getText(), "FPS: 1\nMemory: 512.5 MB\n");
  EXPECT_EQ(c.x, 10);
  EXPECT_EQ(c.y, 3);
}

TEST_F(Counter, SteadySixtyIsCappedAtTheSetting) {
  FPSCounter c;
  const int pattern[] = {17, 17, 16};
  // Three frames take 50 ms, so 60 frames take exactly 1000 ms and the inclusive window holds 61
  // stamps. The mean of 61 is then cut to 60.
  for (int i = 0; i < 180; ++i) c.__enterFrame(pattern[i % 3]);
  EXPECT_EQ(c.currentFPS, 60);
  // A stamp exactly 1000 ms old stays in the window.
  FPSCounter edge;
  edge.__enterFrame(0);
  edge.__enterFrame(1000);
  EXPECT_EQ(edge.times->items.size(), 2u);
  // At 1001 ms the stamp from 0 falls out as the new one comes in, so the size is still 2.
  edge.__enterFrame(1);
  EXPECT_EQ(edge.times->items.size(), 2u);

  // The mean of 61 and 63 is 62, above the setting.
  frameWith(c, 61, 61 + 2);
  EXPECT_EQ(c.currentFPS, 60);
}

TEST_F(Counter, RedWhenSlowOrLarge) {
  struct Case {
    int framerate, count, previous;
    int64_t bytes;
    bool red;
  };
  // Each previous count differs from the count, since equal counts would skip the colour update.
  // The means are 30, 31, 60, 60 and 60.
  const Case cases[] = {
      {60, 29, 31, 100'000'000, true},     // 30 against 60: red
      {60, 30, 32, 100'000'000, false},    // 31: white
      {120, 59, 61, 100'000'000, true},    // a steady 60 against 120
      {60, 59, 61, 3'000'000'000, false},  // exactly 3000 MB
      {60, 59, 61, 3'000'100'000, true},
  };
  for (const Case& k : cases) {
    backend::ClientPrefs::data->framerate = k.framerate;
    bytes_ = k.bytes;
    FPSCounter c;
    frameWith(c, k.count, k.previous);
    EXPECT_EQ(c.getTextColor(), k.red ? 0xFF0000 : 0xFFFFFF) << k.count << " " << k.bytes;
  }
}

TEST_F(Counter, MemoryPastTwoGibibytesStaysPositive) {
  // 5,368,709,120 bytes, shown in decimal megabytes with one digit.
  bytes_ = 5LL * 1024 * 1024 * 1024;
  FPSCounter c;
  c.__enterFrame(16);
  EXPECT_EQ(c.getText(), "FPS: 1\nMemory: 5368.7 MB\n");
}

TEST_F(Counter, TextChangesOnlyWithTheCount) {
  FPSCounter c;
  // The mean of 58 and 0 shows 29, and 58 becomes the previous count for the next frame, where 60
  // stamps give 59.
  frameWith(c, 58, 0);
  const std::string shown = c.getText();
  c.times->items.assign(59, c.currentTime);  // 60 stamps on the next frame
  c.__enterFrame(0);
  EXPECT_EQ(c.currentFPS, 59);
  EXPECT_EQ(c.getText().substr(0, 8), "FPS: 59\n");
  c.times->items.assign(59, c.currentTime);
  c.__enterFrame(0);  // 60 again: recomputed as 60 but not shown
  EXPECT_EQ(c.currentFPS, 60);
  EXPECT_EQ(c.getText().substr(0, 8), "FPS: 59\n");
  EXPECT_NE(shown, c.getText());
}

}  // namespace
