#pragma once
// The remainder by a whole constant (the usual wrap of a counter or an index), by two
// multiplications instead of a division: a division costs several times more and a
// loop that wraps a value takes one every round.
#include <cstdint>

namespace hscriptBase {

class ConstantRemainder {
 public:
  ConstantRemainder() = default;
  // d: neither 0 nor the lowest Int.
  explicit ConstantRemainder(std::int32_t d);
  // x % d as the integer remainder gives it: the sign of x, whatever the sign of d.
  std::int32_t of(std::int32_t x) const {
    // For every 32-bit x and divisor, the fraction x / |d| held in 64 bits (x times
    // 2^64 / |d|, rounded up) times |d| gives the remainder in its upper word.
    std::uint32_t ux = x < 0 ? 0u - std::uint32_t(x) : std::uint32_t(x);
    std::uint64_t fraction = magic_ * ux;
    auto r = std::uint32_t((static_cast<unsigned __int128>(fraction) * divisor_) >> 64);
    return x < 0 ? -std::int32_t(r) : std::int32_t(r);
  }

 private:
  std::uint32_t divisor_ = 1;  // |d|
  std::uint64_t magic_ = 0;    // 2^64 / |d| rounded up (0 for 1: every remainder is 0)
};

}  // namespace hscriptBase
