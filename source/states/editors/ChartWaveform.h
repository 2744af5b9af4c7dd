#pragma once
// The peaks of a stretch of decoded audio, one row per pixel of the grid: for each row
// the left and right channels' negative and positive peaks. Rows end on multiples of
// the samples per row counted from the audio's start; samples past the data are
// silence.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace states::editors {

class ChartWaveform {
 public:
  // [0] left negative, [1] left positive, [2] right negative, [3] right positive.
  using Peaks = std::array<std::vector<double>, 4>;

  // Adds the rows of fromMs..toMs into `into` (rows already there are summed).
  static void scan(const std::vector<int16_t>& samples, int sampleRate, int channels, double fromMs, double toMs,
                   double scale, int rowLimit, Peaks& into);
  // The x and width of row i's bar in a bitmap `width` pixels wide.
  static std::array<int, 2> bar(const Peaks& peaks, std::size_t row, int width);
  static std::size_t rows(const Peaks& peaks);
};

}  // namespace states::editors
