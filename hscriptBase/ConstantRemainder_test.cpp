/*
 * Compares the multiplication-based remainder with the built-in % over edge values and a dense run
 * of small ones.
 */
#include "hscriptBase/ConstantRemainder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace hscriptBase {
namespace {

TEST(ConstantRemainderTest, GivesTheIntegerRemainderForEveryKindOfOperand) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Includes 1, whose multiplier wraps to 0, and both extremes of magnitude; the lowest Int is
  // absent because the constructor excludes it as a divisor.
  const std::int32_t divisors[] = {1, 2, 3, 7, 8, 10, 1000, 1000003, 65536, 641, 2147483647, -2, -3, -1000, -2147483647};
  const std::int32_t dividends[] = {0, 1, -1, 2, 5, -5, 7, 999, 1000, 1001, -1001, 123456789, -987654321,
                                    65535, 65536, kMax, kMax - 1, kMin, kMin + 1, 2147483646, -2147483646};
  for (std::int32_t d : divisors) {
    ConstantRemainder r(d);
    // The lowest Int is a valid dividend, though: with 1000 it gives -648.
    for (std::int32_t x : dividends) EXPECT_EQ(r.of(x), x % d) << x << " % " << d;
    // A run of counters, as a loop wraps them.
    for (std::int32_t x = -3000; x <= 3000; ++x) ASSERT_EQ(r.of(x), x % d) << x << " % " << d;
  }
}

}  // namespace
}  // namespace hscriptBase
