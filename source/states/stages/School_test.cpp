// The pixel school: its props and their pixel width, the girls and their moods, the
// game-over defaults, and the story intro's fade before the dialogue or the countdown.
#include "states/stages/School.h"

#include <gtest/gtest.h>

#include "flixel/animation/FlxAnimationController.h"
#include "substates/GameOverSubstate.h"
#include "tests/support/StageFixture.h"

namespace {

using states::PlayState;
using states::stages::School;
using states::stages::objects::BackgroundGirls;

class SchoolTest : public states::testing::StageFixture {};

TEST_F(SchoolTest, PropsAreSixTimesTheirPixelsAndFewerInLowQuality) {
  for (bool low : {false, true}) {
    setting("lowQuality", runtime::Dynamic(low));
    playOn("school");
    auto* s = stage<School>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(!s->bgGirls, low);
    auto* p = PlayState::instance;
    const int gf = p->indexOf(p->gfGroup.get());
    std::vector<flixel::FlxSprite*> props;
    for (int i = 0; i < gf; ++i)
      if (auto* sprite = dynamic_cast<flixel::FlxSprite*>(p->members->items[size_t(i)].get())) props.push_back(sprite);
    ASSERT_EQ(props.size(), low ? 4u : 7u);
    const double w = props[0]->getWidth();
    EXPECT_EQ(int(w) % 6, 0);  // the sky's pixels, six times
    for (auto* prop : props) EXPECT_FALSE(prop->antialiasing && prop != s->bgGirls.get());
    EXPECT_DOUBLE_EQ(props[1]->getWidth(), w);
    EXPECT_DOUBLE_EQ(props[2]->getWidth(), w);
    if (!low) {
      EXPECT_DOUBLE_EQ(props[3]->getWidth(), int(w * 0.8));
    }
    EXPECT_DOUBLE_EQ(props[low ? 3 : 4]->getWidth(), int(w * 1.4));
    p->triggerEvent("BG Freaks Expression", "", "", 0);  // nothing to swap in low quality
  }
}

TEST_F(SchoolTest, TheGirlsSwayAndSwapTheirMood) {
  playOn("school");
  auto girls = runtime::make<BackgroundGirls>(-100, 190);
  EXPECT_FALSE(girls->isPissed);
  EXPECT_TRUE(girls->danceDir);
  EXPECT_EQ(girls->animation->getName(), "danceLeft");
  EXPECT_FALSE(girls->antialiasing);
  girls->dance();
  EXPECT_EQ(girls->animation->getName(), "danceLeft");
  girls->dance();
  EXPECT_EQ(girls->animation->getName(), "danceRight");
  girls->swapDanceType();
  EXPECT_TRUE(girls->isPissed);
  EXPECT_EQ(girls->animation->getName(), "danceLeft");
  girls->swapDanceType();
  EXPECT_FALSE(girls->isPissed);
  // The event swaps the stage's own girls.
  auto* s = stage<School>();
  PlayState::instance->triggerEvent("BG Freaks Expression", "", "", 0);
  EXPECT_TRUE(s->bgGirls->isPissed);
}

TEST_F(SchoolTest, GameOverDefaultsFillOnlyWhatTheChartLeavesOut) {
  playOn("school");
  EXPECT_EQ(substates::GameOverSubstate::deathSoundName, "bkn_loss_sfx-pixel");
  EXPECT_EQ(substates::GameOverSubstate::loopSoundName, "gameOver-pixel");
  EXPECT_EQ(substates::GameOverSubstate::endSoundName, "gameOverEnd-pixel");
  EXPECT_EQ(substates::GameOverSubstate::characterName, "bf-pixel-dead");
}

TEST_F(SchoolTest, TheStoryIntroFadesForSevenTicksBeforeTheCountdown) {
  story({"stage-test"});
  auto p = playOn("school");
  EXPECT_FALSE(p->startedCountdown);
  EXPECT_TRUE(p->inCutscene);
  EXPECT_FALSE(stage<School>()->doof);  // no dialogue file for this song
  frames(120);                          // 2.0 s: six ticks
  EXPECT_FALSE(p->startedCountdown);
  frames(8);  // the seventh at 2.1 s
  EXPECT_TRUE(p->startedCountdown);
}

}  // namespace
