#pragma once
// Seedable random numbers (the global generator is FlxG.random). Draws with exclusion
// lists never loop forever: when every value is excluded they give the lower bound.
#include <cstdint>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace flixel::math {

class FlxRandom : public runtime::Object {
  VORTA_CLASS(FlxRandom)

  explicit FlxRandom(int64_t seed = -1);  // -1: seeded from the clock

  int getInitialSeed() const { return initialSeed_; }
  void setInitialSeed(int seed);
  int getCurrentSeed() const { return static_cast<int>(state_); }
  void setCurrentSeed(int seed);
  int resetInitialSeed();

  // Whole number in [min, max] (bounds swapped when reversed), skipping excludes.
  int intRange(int min = 0, int max = 0x7FFFFFFF, const std::vector<int>& excludes = {});
  // Float in [min, max), skipping excludes.
  double floatRange(double min = 0, double max = 1, const std::vector<double>& excludes = {});
  // True with the given chance in percent (0 to 100).
  bool boolChance(double chance = 50);
  // 1 or -1, with the chance in percent of 1.
  int sign(double chance = 50);
  // Normally distributed value.
  double floatNormal(double mean = 0, double stdDev = 1);
  // Index into weights, picked with those relative weights.
  int weightedPick(const std::vector<double>& weights);
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[intRange(0, static_cast<int>(i) - 1)]);
  }
  // A random element of a script array (null when empty).
  runtime::Dynamic getObject(runtime::ArrayBase* items, const std::vector<double>& weights = {}, int start = 0,
                             int end = -1);
  void shuffleArray(runtime::ArrayBase* items);

 private:
  double next();  // [0, 1)
  // Park-Miller minimal standard generator, the engine's own sequence.
  uint32_t state_ = 1;
  int initialSeed_ = 1;
};

}  // namespace flixel::math
