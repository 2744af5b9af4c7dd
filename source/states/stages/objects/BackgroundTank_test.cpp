// The rolling tank: its place and tilt along the ellipse for a table of path angles,
// and the ranges of what it draws when made.
#include "states/stages/objects/BackgroundTank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using states::stages::objects::BackgroundTank;

class BackgroundTankTest : public ::testing::Test {};

TEST_F(BackgroundTankTest, StandsOnTheEllipseTiltedAlongIt) {
  struct Case {
    double angle, x, y, tilt;
  };
  const Case cases[] = {{0, -1100, 1300, -75}, {90, 400, 200, 15}, {-90, 400, 2400, -165}, {180, 1900, 1300, 105}};
  for (const Case& c : cases) {
    auto tank = runtime::make<BackgroundTank>();
    tank->tankAngle = c.angle;
    tank->update(0);  // no time: the angle stays, the tank is still placed
    EXPECT_DOUBLE_EQ(tank->tankAngle, c.angle);
    EXPECT_NEAR(tank->x, c.x, 1e-6) << c.angle;
    EXPECT_NEAR(tank->y, c.y, 1e-6) << c.angle;
    EXPECT_DOUBLE_EQ(tank->angle, c.tilt) << c.angle;
  }
}

TEST_F(BackgroundTankTest, RollsAtItsSpeedFromADrawnStart) {
  for (int i = 0; i < 20; ++i) {
    auto tank = runtime::make<BackgroundTank>();
    EXPECT_GE(tank->tankSpeed, 5);
    EXPECT_LE(tank->tankSpeed, 7);
    EXPECT_GE(tank->tankAngle, -90);
    EXPECT_LE(tank->tankAngle, 45);
    EXPECT_EQ(tank->tankAngle, std::floor(tank->tankAngle));
    // Not on the path until its first update.
    EXPECT_EQ(tank->x, 0);
    const double start = tank->tankAngle;
    tank->update(2);
    EXPECT_NEAR(tank->tankAngle, start + 2 * tank->tankSpeed, 1e-9);
  }
  auto moved = runtime::make<BackgroundTank>();
  moved->offsetX = 0;
  moved->tankAngle = 90;
  moved->update(0);
  EXPECT_NEAR(moved->x, 0, 1e-6);
}

}  // namespace
