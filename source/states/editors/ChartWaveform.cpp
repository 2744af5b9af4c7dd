#include "states/editors/ChartWaveform.h"

#include <algorithm>
#include <cmath>

namespace states::editors {

void ChartWaveform::scan(const std::vector<int16_t>& samples, int sampleRate, int channels, double fromMs, double toMs,
                         double scale, int rowLimit, Peaks& into) {
  if (sampleRate <= 0 || channels <= 0 || samples.empty()) return;
  const double khz = sampleRate / 1000.0;
  int64_t index = static_cast<int64_t>(fromMs * khz);
  const double perRow = (toMs - fromMs) * khz / rowLimit;
  const int64_t n = std::isfinite(perRow) ? static_cast<int64_t>(perRow) : 0;
  // The scan compares a frame index with the data's byte count, so it walks up to twice
  // the frames there are; the frames past the data read as silence.
  const int64_t byteLength = static_cast<int64_t>(samples.size()) * 2;
  if (n <= 0) return;  // less than one sample per row: no row can end
  auto sampleAt = [&](int64_t i) -> double {
    return i >= 0 && i < static_cast<int64_t>(samples.size()) ? samples[i] / 65535.0 : 0;
  };
  double lmin = 0, lmax = 0, rmin = 0, rmax = 0;
  size_t row = 0;
  // Rows before the first one that can end hold nothing; jump to where the section starts.
  for (; index < byteLength - 1; ++index) {
    if (index >= 0) {
      double left = sampleAt(index * channels);
      lmax = std::max(lmax, left);
      lmin = std::min(lmin, left);
      if (channels >= 2) {
        double right = sampleAt(index * channels + 1);
        rmax = std::max(rmax, right);
        rmin = std::min(rmin, right);
      }
    }
    if (index % n == 0) {
      double values[4] = {std::abs(lmin) * scale, lmax * scale, std::abs(rmin) * scale, rmax * scale};
      if (channels < 2) values[2] = values[0], values[3] = values[1];
      for (int k = 0; k < 4; ++k) {
        if (into[k].size() <= row) into[k].resize(row + 1, 0);
        into[k][row] += values[k];
      }
      ++row;
      lmin = lmax = rmin = rmax = 0;
      if (static_cast<int>(row) > rowLimit) break;
    }
  }
}

size_t ChartWaveform::rows(const Peaks& peaks) {
  size_t most = 0;
  for (const auto& list : peaks) most = std::max(most, list.size());
  return most;
}

std::array<int, 2> ChartWaveform::bar(const Peaks& peaks, size_t row, int width) {
  const double half = width / 2.0;
  double part[4];
  for (int k = 0; k < 4; ++k) {
    double v = row < peaks[k].size() ? peaks[k][row] : 0;
    part[k] = std::clamp(v * (width / 1.12), -half, half) / 2;
  }
  double negative = part[0] + part[2], positive = part[1] + part[3];
  return {static_cast<int>(half - negative), static_cast<int>(negative + positive)};
}

}  // namespace states::editors
