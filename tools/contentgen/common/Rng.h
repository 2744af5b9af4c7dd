#pragma once
#include <cstdint>

namespace contentgen {

// A small seeded generator (splitmix64) so that every run draws the same "random" details.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // Uniform in [0, 1).
  double uniform();
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform whole number in [lo, hi], both ends included.
  int intRange(int lo, int hi);

 private:
  uint64_t state_;
};

}  // namespace contentgen
