// The evil mall: its props and girlfriend default, and the intro of "frost-grimvale" in
// story mode: when it is installed, the HUD hidden for 0.8 seconds, the black screen
// gone for good, and the countdown 3.3 seconds in at the rest zoom.
#include "states/stages/MallEvil.h"

#include <gtest/gtest.h>

#include "backend/Records.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "tests/support/StageFixture.h"

namespace {

using states::PlayState;
using states::stages::MallEvil;

class MallEvilTest : public states::testing::StageFixture {};

TEST_F(MallEvilTest, TheIntroRunsOnlyForItsSongInStoryModeNotYetSeen) {
  struct Case {
    bool storyMode, seen;
    const char* song;
    bool intro;
  };
  const Case cases[] = {{false, false, "frost-grimvale", false},
                        {true, false, "other-song", false},
                        {true, true, "frost-grimvale", false},
                        {true, false, "frost-grimvale", true}};
  for (const Case& c : cases) {
    if (c.storyMode) story({c.song});
    PlayState::seenCutscene = c.seen;
    auto p = playOn("mallEvil", "", c.song, 30, "");
    EXPECT_EQ(p->startedCountdown, !c.intro) << c.song << " story " << c.storyMode << " seen " << c.seen;
    EXPECT_EQ(propsBehind().size(), 3u);
    EXPECT_EQ(backend::Records::get(PlayState::SONG, "gfVersion").toString(), "gf-christmas");
    PlayState::isStoryMode = false;
  }
}

TEST_F(MallEvilTest, TheIntroFadesTheBlackAwayThenZoomsBackToTheCountdown) {
  story({"frost-grimvale"});
  auto p = playOn("mallEvil", "", "frost-grimvale");
  ASSERT_FALSE(p->startedCountdown);
  EXPECT_TRUE(p->inCutscene);
  EXPECT_FALSE(p->camHUD->visible);
  EXPECT_DOUBLE_EQ(flixel::FlxG::camera()->getZoom(), 1.5);
  const int members = p->length();
  flixel::FlxSprite* black = dynamic_cast<flixel::FlxSprite*>(p->members->items.back().get());
  ASSERT_NE(black, nullptr);
  runtime::Ref<flixel::FlxSprite> keep(black);
  frames(45);  // 0.75 s: faded and gone
  EXPECT_TRUE(keep->isDestroyed());
  EXPECT_LT(p->indexOf(keep.get()), 0);
  EXPECT_FALSE(p->camHUD->visible);
  frames(5);  // 0.83 s: the HUD is back, the zoom-out under way
  EXPECT_TRUE(p->camHUD->visible);
  EXPECT_FALSE(p->startedCountdown);
  frames(150);  // 3.33 s
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_FALSE(p->inCutscene);
  EXPECT_NEAR(flixel::FlxG::camera()->getZoom(), p->defaultCamZoom, 0.05);
  EXPECT_LE(p->length(), members);
}

}  // namespace
