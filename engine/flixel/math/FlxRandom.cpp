/*
 * A seeded generator whose draws all come from one 32-bit state. next() advances that state and
 * yields a fraction; intRange and floatRange scale it, and chances, weighted picks, element picks
 * and shuffles are built on those two. The same seed followed by the same calls therefore repeats
 * the same results, and adding, removing or reordering a draw shifts everything after it. Some
 * calls return early without drawing, which is part of the sequence too.
 */
#include "flixel/math/FlxRandom.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::math {

namespace {
// 64 bits wide so that the product in next() is too: a state below 2^31 times this stays below
// 2^47.
constexpr uint64_t kMultiplier = 48271;
constexpr uint32_t kModulus = 2147483647;

// Brings a seed into 1..kModulus - 1. Zero has to be avoided because multiplying it gives zero
// forever. Seeds 0 and 2147483647 both become 1, and -5 becomes 2147483642.
uint32_t rangeBound(int64_t seed) {
  int64_t s = seed % kModulus;
  if (s < 0) s += kModulus;
  return s == 0 ? 1 : static_cast<uint32_t>(s);
}

std::vector<double> toFloats(const runtime::Dynamic& v) {
  return runtime::ArrayBase::collect(v, &runtime::Dynamic::toFloat);
}

}  // namespace

FlxRandom::FlxRandom(int64_t seed) {
  // Any negative seed means the clock, not just the default -1.
  if (seed < 0)
    resetInitialSeed();
  else
    setInitialSeed(static_cast<int>(seed));
}

void FlxRandom::setInitialSeed(int seed) {
  state_ = rangeBound(seed);
  // Keeps the adjusted seed, so setting 0 reads back as 1.
  initialSeed_ = static_cast<int>(state_);
}

// Moves the sequence but leaves initialSeed_ as it was.
void FlxRandom::setCurrentSeed(int seed) { state_ = rangeBound(seed); }

int FlxRandom::resetInitialSeed() {
  auto t = std::chrono::steady_clock::now().time_since_epoch().count();
  setInitialSeed(static_cast<int>(rangeBound(static_cast<int64_t>(t % 0x7FFFFFFF))));
  return initialSeed_;
}

double FlxRandom::next() {
  // The modulus is prime and the state is never 0, so the new state is never 0 either and the
  // fraction lies strictly between 0 and 1.
  state_ = static_cast<uint32_t>((state_ * kMultiplier) % kModulus);
  return double(state_) / double(kModulus);
}

int FlxRandom::intRange(int min, int max, const std::vector<int>& excludes) {
  // No number is drawn here, so the state does not move.
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  int64_t span = int64_t(max) - min + 1;
  if (!excludes.empty()) {
    // Draw from the values that remain, so a nearly full exclusion list stays fast.
    std::vector<int> ex;
    for (int e : excludes)
      if (e >= min && e <= max) ex.push_back(e);
    std::sort(ex.begin(), ex.end());
    // Duplicates have to go: each one would shrink the count of remaining values and shift the
    // result once too often.
    ex.erase(std::unique(ex.begin(), ex.end()), ex.end());
    int64_t left = span - static_cast<int64_t>(ex.size());
    if (left <= 0) return min;
    int64_t k = static_cast<int64_t>(std::floor(next() * double(left)));
    // Takes the k-th remaining value by stepping over the sorted exclusions. In 1..5 without 2 and
    // 4, three values are left; k = 1 starts at 2, moves to 3 because of the 2, and stops since 4
    // is larger.
    int64_t value = min + k;
    for (int e : ex) {
      if (e <= value)
        ++value;
      else
        break;
    }
    return static_cast<int>(value);
  }
  return static_cast<int>(min + static_cast<int64_t>(std::floor(next() * double(span))));
}

double FlxRandom::floatRange(double min, double max, const std::vector<double>& excludes) {
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  // Redraws on an exact match, at most 100 times, then settles for min.
  for (int tries = 0; tries < 100; ++tries) {
    double v = min + next() * (max - min);
    if (std::find(excludes.begin(), excludes.end(), v) == excludes.end()) return v;
  }
  return min;
}

// The draw lies strictly between 0 and 100, so a chance of 100 is always true and 0 never is.
bool FlxRandom::boolChance(double chance) { return floatRange(0, 100) < chance; }

int FlxRandom::sign(double chance) { return boolChance(chance) ? 1 : -1; }

double FlxRandom::floatNormal(double mean, double stdDev) {
  // Box-Muller; 1 - next() keeps the logarithm away from zero.
  double u1 = 1.0 - next(), u2 = next();
  return mean + stdDev * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
}

int FlxRandom::weightedPick(const std::vector<double>& weights) {
  double total = 0;
  // Negative weights count as zero.
  for (double w : weights) total += w > 0 ? w : 0;
  if (weights.empty() || total <= 0) return 0;
  double pick = floatRange(0, total);
  for (size_t i = 0; i < weights.size(); ++i) {
    double w = weights[i] > 0 ? weights[i] : 0;
    // Walks the weights until the pick falls inside one. With {0, 0, 5} the pick is below 5, fails
    // against both zeros and lands on index 2.
    if (pick < w) return static_cast<int>(i);
    pick -= w;
  }
  // Reached only if rounding in the subtractions leaves the pick just past the last weight.
  return static_cast<int>(weights.size()) - 1;
}

runtime::Dynamic FlxRandom::getObject(runtime::ArrayBase* items, const std::vector<double>& weights, int start,
                                      int end) {
  if (!items || items->length() == 0) return runtime::Dynamic();
  int last = items->length() - 1;
  if (end < 0 || end > last) end = last;
  // Has to follow the line above, since std::clamp needs an end that is not below 0.
  start = std::clamp(start, 0, end);
  if (weights.empty()) return items->at(intRange(start, end));
  // Weights are indexed like the whole array, so the part for start..end is cut out, shortened if
  // the list ends early. For start 1 and end 2, {1, 2, 3, 4} gives {2, 3}, and the picked index
  // counts from start.
  std::vector<double> w(weights.begin() + std::min<size_t>(start, weights.size()),
                        weights.begin() + std::min<size_t>(end + 1, weights.size()));
  return items->at(start + weightedPick(w));
}

void FlxRandom::shuffleArray(runtime::ArrayBase* items) {
  if (!items) return;
  for (int i = items->length(); i > 1; --i) {
    // The range includes i - 1 itself, so an element may stay in place; leaving it out would make
    // the orders unequally likely.
    int j = intRange(0, i - 1);
    runtime::Dynamic a = items->at(i - 1);
    items->setAt(i - 1, items->at(j));
    items->setAt(j, a);
  }
}

}  // namespace flixel::math

// Scripts use names such as int, float and bool, which are keywords in C++. The defaults repeat
// those in the header and have to be kept equal to them.
VORTA_REGISTER(flixel::math::FlxRandom, "flixel.math.FlxRandom", runtime::Object) {
  using flixel::math::FlxRandom;
  using flixel::math::toFloats;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<int64_t>(arg("initialSeed") = -1)
      .prop("initialSeed", &FlxRandom::getInitialSeed, &FlxRandom::setInitialSeed)
      .prop("currentSeed", &FlxRandom::getCurrentSeed, &FlxRandom::setCurrentSeed)
      .method("resetInitialSeed", &FlxRandom::resetInitialSeed)
      .method("int", &FlxRandom::intRange, arg("min") = 0, arg("max") = 0x7FFFFFFF, arg("excludes") = nullptr)
      .method("float", &FlxRandom::floatRange, arg("min") = 0, arg("max") = 1, arg("excludes") = nullptr)
      .method("bool", &FlxRandom::boolChance, arg("chance") = 50)
      .method("sign", &FlxRandom::sign, arg("chance") = 50)
      .method("floatNormal", &FlxRandom::floatNormal, arg("mean") = 0, arg("stdDev") = 1)
      .method("weightedPick", [](FlxRandom& r, Dynamic w) { return r.weightedPick(toFloats(w)); })
      .method("getObject", &FlxRandom::getObject, arg("objects"), arg("weightsArray") = nullptr, arg("startIndex") = 0,
              arg("endIndex") = -1)
      .method("shuffle", [](FlxRandom& r, runtime::ArrayBase* items) { r.shuffleArray(items); });
}
