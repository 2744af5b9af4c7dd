// A running soldier follows the song clock: its place is worked out from the time left
// to its note, it is shot once the note's time has passed (the shot offset only for those
// running right), and it is gone when the shot has played.
#include "states/stages/objects/BrumbosBG.h"

#include <gtest/gtest.h>

#include "backend/Conductor.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "tests/support/PlayFixture.h"

namespace {

using states::stages::objects::BrumbosBG;

class BrumbosBGTest : public states::testing::PlayFixture {};

TEST_F(BrumbosBGTest, ItRunsByTheSongClockAndIsShotAtItsNote) {
  play("tiny");
  struct Case {
    bool right;
    double position;
    double x;
  };
  // W = 1280: right-goers stop at 25.6 - offset, left-goers at 947.2 + offset.
  const Case cases[] = {{true, 500, 25.6 - 100 - 500 * 0.8},
                        {false, 500, 947.2 + 100 + 500 * 0.8},
                        {true, 1000, 25.6 - 100},
                        {false, 1000, 947.2 + 100}};
  for (const Case& k : cases) {
    auto runner = runtime::make<BrumbosBG>(0, 0, k.right);
    runner->strumTime = 1000;
    runner->tankSpeed = 0.8;
    runner->endingOffset = 100;
    backend::Conductor::songPosition = k.position;
    runner->update(0);
    EXPECT_NEAR(runner->x, k.x, 1e-9) << (k.right ? "right " : "left ") << k.position;
    EXPECT_EQ(runner->animation->getName(), "run");
  }
}

TEST_F(BrumbosBGTest, AShotRunnerStopsAndDisappearsWhenTheShotEnds) {
  play("tiny");
  for (bool right : {true, false}) {
    auto runner = runtime::make<BrumbosBG>(0, 0, right);
    runner->strumTime = 100;
    const double ownOffset = runner->offset->x;
    backend::Conductor::songPosition = 150;
    runner->update(0);
    EXPECT_EQ(runner->animation->getName(), "shot");
    EXPECT_EQ(runner->offset->x, right ? 300 : ownOffset);
    const double stopped = runner->x;
    for (int i = 0; i < 60 && runner->alive; ++i) {
      backend::Conductor::songPosition += 16;
      runner->update(1.0 / 60);
    }
    EXPECT_FALSE(runner->alive) << "killed once the shot played out";
    EXPECT_EQ(runner->x, stopped);
  }
}

TEST_F(BrumbosBGTest, ResetDrawsItsSpeedAndOffsetAndMirrorsRightGoers) {
  play("tiny");
  auto runner = runtime::make<BrumbosBG>();
  runner->resetShit(500, 260, true);
  EXPECT_TRUE(runner->flipX);
  EXPECT_GE(runner->tankSpeed, 0.6);
  EXPECT_LE(runner->tankSpeed, 1.0);
  EXPECT_GE(runner->endingOffset, 50);
  EXPECT_LE(runner->endingOffset, 200);
  runner->resetShit(500, 260, false);
  EXPECT_FALSE(runner->flipX);
  EXPECT_EQ(runner->y, 260);
}

}  // namespace
