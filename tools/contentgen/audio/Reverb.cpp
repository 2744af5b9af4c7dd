/*
 * Feeds a mono sum of the input to eight parallel combs per side, then through four all-passes in
 * series.
 */
#include "audio/Reverb.h"

namespace contentgen::audio {
namespace {

constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

// Room sizes from 0 to 1 give feedback from 0.7 to 0.98, below 1 so that echoes die out; 0.4 gives
// 0.812.
Reverb::Reverb(float roomSize, float damping) : feedback_(0.7f + 0.28f * roomSize), damping_(damping) {
  for (int side = 0; side < 2; ++side) {
    // The right side's lines are 23 samples longer, 1139 against 1116, so the two sides
    // decorrelate.
    for (int n : kCombLengths) combs_[side].push_back(Line{std::vector<float>(n + side * kStereoSpread)});
    for (int n : kAllpassLengths) allpasses_[side].push_back(Line{std::vector<float>(n + side * kStereoSpread)});
  }
}

float Reverb::comb(Line& line, float input) {
  const float out = line.buffer[line.pos];
  // A one-pole low-pass inside the loop: higher damping dulls each repeat more.
  line.store = out * (1.0f - damping_) + line.store * damping_;
  line.buffer[line.pos] = input + line.store * feedback_;
  if (++line.pos == line.buffer.size()) line.pos = 0;
  return out;
}

float Reverb::allpass(Line& line, float input) {
  const float buffered = line.buffer[line.pos];
  line.buffer[line.pos] = input + buffered * 0.5f;
  if (++line.pos == line.buffer.size()) line.pos = 0;
  return buffered - input;
}

Signal Reverb::process(const Signal& dry) {
  // The output is as long as the input, so a tail needs silence at the end of dry to ring into.
  Signal wet(dry.frames());
  const float* in[2] = {dry.left(), dry.right()};
  float* out[2] = {wet.left(), wet.right()};
  for (std::size_t i = 0; i < dry.frames(); ++i) {
    const float input = (in[0][i] + in[1][i]) * 0.015f;
    for (int side = 0; side < 2; ++side) {
      float acc = 0;
      for (auto& c : combs_[side]) acc += comb(c, input);
      for (auto& a : allpasses_[side]) acc = allpass(a, acc);
      out[side][i] = acc;
    }
  }
  return wet;
}

}  // namespace contentgen::audio
