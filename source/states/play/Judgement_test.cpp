#include "states/play/Judgement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using states::Judgement;

TEST(Judgement, APressOnAWholeMillisecondIsJudgedAtExactlyThatMillisecond) {
  // Frame positions and clock readings as a 60 fps loop leaves them, presses stamped the
  // way play-tool and the tests stamp whole-millisecond inputs.
  const double frameClocks[] = {0.016666666666666666, 12.349999999999, 1234.5678901, 86400.0166666};
  const double framePositions[] = {-16.666666666666668, 483.33333333333337, 1983.3333333333303};
  for (double clock : frameClocks)
    for (double position : framePositions)
      for (double rate : {1.0, 1.5}) {
        const double target = std::floor(position) + 45;
        const double stamp = clock + (target - position) / 1000 / rate;
        EXPECT_EQ(Judgement::pressPosition(position, clock, stamp, rate), target) << clock << " " << position;
      }
  // Between milliseconds nothing is rounded.
  EXPECT_DOUBLE_EQ(Judgement::pressPosition(100, 1, 1.0004, 1), 100.4);
}

TEST(Judgement, TheWindowsIncludeTheirEdges) {
  // The default windows: sick 45, good 90, bad 135 ms.
  auto ratings = backend::Rating::loadDefault();
  const double windows[] = {45, 90, 135};
  for (size_t i = 0; i < 3; ++i) ratings->items[i]->hitWindow = runtime::Dynamic(windows[i]);
  struct Case {
    double error;
    const char* name;
  } cases[] = {{0, "sick"},  {45, "sick"}, {45.0000000001, "sick"}, {45.01, "good"},
               {90, "good"}, {135, "bad"}, {135.5, "shit"},         {1000, "shit"}};
  for (const auto& c : cases) {
    auto* r = Judgement::judge(ratings->items, c.error);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, c.name) << c.error;
  }
  EXPECT_EQ(Judgement::judge({}, 10), nullptr);
}

TEST(Judgement, TheHitZoneIsMeasuredFromThePressesPosition) {
  const double zone = 10 / 60.0 * 1000;  // 166.67 ms
  EXPECT_TRUE(Judgement::hittable(1000, 1166, zone, 1, 1));
  EXPECT_FALSE(Judgement::hittable(1000, 1170, zone, 1, 1));
  EXPECT_TRUE(Judgement::hittable(1000, 834, zone, 1, 1));
  EXPECT_FALSE(Judgement::hittable(1000, 830, zone, 1, 1));
  EXPECT_FALSE(Judgement::hittable(1000, 990, zone, 0, 1));     // no early hits at all
  EXPECT_FALSE(Judgement::hittable(1000, 1100, zone, 1, 0.5));  // a note type with a short late zone
}

}  // namespace
