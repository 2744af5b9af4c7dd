#include "states/editors/ChartWaveform.h"

#include <gtest/gtest.h>

namespace {

using states::editors::ChartWaveform;

TEST(ChartWaveform, AMonoSongFillsBothHalvesAndAFullScaleSampleReachesAbout71Pixels) {
  // 1 kHz mono, 100 frames: a full-scale positive sample on every frame but one negative.
  std::vector<int16_t> samples(100, 32767);
  samples[15] = -32768;
  ChartWaveform::Peaks peaks;
  ChartWaveform::scan(samples, 1000, 1, 0, 100, 1, 10, peaks);
  ASSERT_GE(ChartWaveform::rows(peaks), 10u);
  EXPECT_EQ(peaks[0], peaks[2]);  // the one channel on both sides
  EXPECT_EQ(peaks[1], peaks[3]);
  EXPECT_NEAR(peaks[1][1], 0.5, 1e-3);
  EXPECT_NEAR(peaks[0][2], 0.5, 1e-3);  // row 2 ends at frame 20 and holds the negative one
  auto bar = ChartWaveform::bar(peaks, 1, 320);
  EXPECT_EQ(bar[0], 160);  // nothing left of the centre in row 1
  EXPECT_NEAR(bar[1], 143, 1);
}

TEST(ChartWaveform, TwoSourcesAddRowByRowAndTheBarIsClamped) {
  std::vector<int16_t> samples(400, 32767);
  ChartWaveform::Peaks peaks;
  ChartWaveform::scan(samples, 1000, 2, 0, 100, 1, 10, peaks);
  ChartWaveform::scan(samples, 1000, 2, 0, 100, 1, 10, peaks);
  EXPECT_NEAR(peaks[1][1], 1.0, 1e-3);
  auto bar = ChartWaveform::bar(peaks, 1, 320);
  EXPECT_EQ(bar[0] + bar[1], 160 + 160);  // each side clamped at 160 before halving: 80 + 80
}

TEST(ChartWaveform, TooFewSamplesPerRowMakeNoRowAndPastTheDataIsSilence) {
  std::vector<int16_t> samples(10, 1000);
  ChartWaveform::Peaks none;
  ChartWaveform::scan(samples, 1000, 1, 0, 5, 1, 1280, none);  // 5 frames over 1280 rows
  EXPECT_EQ(ChartWaveform::rows(none), 0u);
  ChartWaveform::Peaks after;
  ChartWaveform::scan(samples, 1000, 1, 12, 16, 1, 2, after);
  for (size_t r = 0; r < ChartWaveform::rows(after); ++r) EXPECT_EQ(after[1][r], 0) << r;
}

}  // namespace
