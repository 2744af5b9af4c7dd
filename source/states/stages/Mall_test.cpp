// The mall: its props (fewer in low quality), everyone bopping on beats and ticks, the
// "Hey!" event aimed or not at the player, the crowd holding its cheer, and the cut to
// black before "frost-grimvale" in a story week.
#include "states/stages/Mall.h"

#include <gtest/gtest.h>

#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimationController.h"
#include "tests/support/StageFixture.h"

namespace {

using states::PlayState;
using states::stages::Mall;
using states::stages::objects::MallCrowd;

class MallTest : public states::testing::StageFixture {};

// Low quality drops the upper crowd and the escalator, which takes seven props to five.
TEST_F(MallTest, BuildsSevenPropsOrFiveInLowQuality) {
  for (bool low : {false, true}) {
    setting("lowQuality", runtime::Dynamic(low));
    playOn("mall");
    auto* s = stage<Mall>();
    ASSERT_TRUE(s && s->bottomBoppers && s->santa);
    EXPECT_EQ(!s->upperBoppers, low);
    EXPECT_EQ(propsBehind().size(), low ? 5u : 7u);
    s->everyoneDance();  // leaves the missing crowd alone
  }
}

TEST_F(MallTest, HeyCheersUnlessItIsForThePlayerAlone) {
  auto p = playOn("mall");
  auto* crowd = stage<Mall>()->bottomBoppers.get();
  struct Case {
    const char* who;
    const char* seconds;
    bool cheers;
    double held;
  };
  // Names are matched after trimming and lowering case. "nonsense" is no number, so the hold is 0;
  // "-1" is stored as it is.
  const Case cases[] = {{" BF ", "1", false, 0},  {"boyfriend", "1", false, 0}, {"0", "1", false, 0},
                        {"gf", "1.5", true, 1.5}, {"", "nonsense", true, 0},    {"dad", "-1", true, -1}};
  for (const Case& c : cases) {
    // The timer is cleared first: dance is ignored while it runs, and the last row's cheer would
    // still be playing.
    crowd->heyTimer = 0;
    crowd->dance(true);
    p->triggerEvent("Hey!", c.who, c.seconds, 0);
    EXPECT_EQ(crowd->animation->getName() == "hey", c.cheers) << "'" << c.who << "'";
    EXPECT_DOUBLE_EQ(crowd->heyTimer, c.held) << "'" << c.who << "'";
  }
}

TEST_F(MallTest, TheCrowdHoldsItsCheerThenBopsAtOnce) {
  playOn("mall");
  // This crowd is not added to the state, so the update calls below are what runs its timer down.
  auto crowd = runtime::make<MallCrowd>();
  EXPECT_EQ(crowd->x, 0);
  EXPECT_DOUBLE_EQ(crowd->scrollFactor->x, 0.9);
  crowd->animation->play("hey", true);
  crowd->heyTimer = 0.5;
  crowd->dance(true);  // ignored while cheering
  EXPECT_EQ(crowd->animation->getName(), "hey");
  // 0.5 loses 0.2 per step; the last step would reach -0.1 but stops at 0.
  const double expected[] = {0.3, 0.1, 0};
  for (double left : expected) {
    crowd->update(0.2);
    EXPECT_NEAR(crowd->heyTimer, left, 1e-9);
  }
  // No dance call was made after the hold ended: update itself went back to the idle.
  EXPECT_EQ(crowd->animation->getName(), "Bottom Level Boppers Idle");
}

TEST_F(MallTest, AStoryWeekCutsToBlackBeforeFrostGrimvaleOnly) {
  writeChart("other-song", "[1000, 0, 0]");
  for (const char* next : {"Frost Grimvale", "Other Song"}) {
    story({"toffee", next});
    auto p = playOn("mall", "", "toffee", 4);
    p->callMethod("endCallback", {});
    // The list holds the display name, so this also covers its conversion to "frost-grimvale".
    const bool cut = std::string(next) == "Frost Grimvale";
    EXPECT_EQ(!p->camHUD->visible, cut) << next;
    EXPECT_EQ(p->endingSong, !cut) << next;
    if (cut) {
      EXPECT_FALSE(p->canPause);
      // 95 frames are about 1.58 s, just past the 1.5 s wait before endSong.
      frames(95);
      EXPECT_TRUE(p->endingSong);
    }
    // The flag is static and would carry over into later tests.
    PlayState::isStoryMode = false;
  }
}

}  // namespace
