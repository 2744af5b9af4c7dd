/*
 * Pins the edges of the rating rules: accuracies exactly on a threshold, malformed tables, the
 * miss counts where labels change, and flooring of the percentage.
 */
#include "states/play/RatingRules.h"

#include <gtest/gtest.h>

namespace {

using states::RatingRules;

// The comparison is strict, so an accuracy equal to a threshold falls to the next row: 0.199 is
// below 0.2, but 0.2 itself moves on to the row ending at 0.4.
TEST(RatingRules, EachBandIncludesItsLowerBound) {
  auto table = RatingRules::defaultTable();
  struct Case {
    double percent;
    const char* name;
  } cases[] = {{0, "You Suck!"}, {0.199, "You Suck!"}, {0.2, "Shit"},      {0.4, "Bad"},
               {0.5, "Bruh"},    {0.6, "Meh"},         {0.69, "Nice"},     {0.7, "Good"},
               {0.8, "Great"},   {0.9, "Murkle!"},     {0.999, "Murkle!"}, {1, "Perfect!!"}};
  for (const auto& c : cases) EXPECT_EQ(RatingRules::nameFor(c.percent, table.get()), c.name) << c.percent;
}

TEST(RatingRules, ATableScriptsEmptiedOrFilledWithJunkStillGivesAName) {
  auto empty = runtime::make<runtime::Array>();
  EXPECT_EQ(RatingRules::nameFor(0.5, empty.get()), "?");
  auto junk = runtime::make<runtime::Array>();
  // Neither entry is a row: the loop passes over the number, then the fallback finds a string and
  // answers "?".
  junk->items = {runtime::Dynamic(3), runtime::Dynamic("x")};
  EXPECT_NO_THROW(RatingRules::nameFor(0.5, junk.get()));
}

// Without misses the worst judgement decides, so one bad among five sicks gives "FC"; from the
// first miss only the miss count matters, changing between 9 and 10.
TEST(RatingRules, FullComboLabels) {
  struct Case {
    int misses, sicks, goods, bads, shits;
    const char* label;
  } cases[] = {{0, 5, 0, 0, 0, "SFC"},   {0, 5, 1, 0, 0, "GFC"},  {0, 5, 3, 1, 0, "FC"},   {0, 0, 0, 0, 1, "FC"},
               {0, 0, 0, 0, 0, "Clear"}, {1, 9, 0, 0, 0, "SDCB"}, {9, 0, 0, 0, 0, "SDCB"}, {10, 9, 0, 0, 0, "Clear"}};
  for (const auto& c : cases)
    EXPECT_EQ(RatingRules::fullComboLabel(c.misses, c.sicks, c.goods, c.bads, c.shits), c.label)
        << c.misses << " " << c.sicks << c.goods << c.bads << c.shits;
}

TEST(RatingRules, ScoreLinePercentIsFlooredToTwoDecimals) {
  EXPECT_EQ(RatingRules::percentText(1), "100");
  EXPECT_EQ(RatingRules::percentText(0.975), "97.5");
  // Rounding would give 66.67 here.
  EXPECT_EQ(RatingRules::percentText(2.0 / 3), "66.66");
  EXPECT_EQ(RatingRules::percentText(0.855), "85.5");
}

}  // namespace
