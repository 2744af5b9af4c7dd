/*
 * Pins the lenient reading of event text: which prefixes count as numbers, and what the fallback
 * is for text that has none.
 */
#include "states/play/EventValues.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"

namespace {

using states::EventValues;

TEST(EventValues, NumbersAreTheLeadingDecimalOnly) {
  EXPECT_EQ(EventValues::number("2.5"), 2.5);
  EXPECT_EQ(EventValues::number(" 0.4"), 0.4);
  // Trailing text is ignored, so the number ends at the x; in "0x10" the x belongs to the parsed
  // number and rejects it.
  EXPECT_EQ(EventValues::number("1.6x"), 1.6);
  EXPECT_EQ(EventValues::number(""), std::nullopt);
  EXPECT_EQ(EventValues::number("bf"), std::nullopt);
  EXPECT_EQ(EventValues::number("0x10"), std::nullopt);
  EXPECT_EQ(EventValues::number("inf"), std::nullopt);
}

TEST(EventValues, TargetsIntegersAndPairs) {
  EXPECT_EQ(EventValues::lower(" GF "), "gf");
  EXPECT_EQ(EventValues::leadingInt("Dad2"), 0);
  EXPECT_EQ(EventValues::leadingInt("2"), 2);
  // Too large for an int, hence 0.
  EXPECT_EQ(EventValues::leadingInt("99999999999"), 0);
  EXPECT_EQ(EventValues::pair("0.3,0.01"), std::make_pair(0.3, 0.01));
  EXPECT_EQ(EventValues::pair("1"), std::make_pair(1.0, 0.0));
  EXPECT_EQ(EventValues::pair("a, b"), std::make_pair(0.0, 0.0));
}

}  // namespace
