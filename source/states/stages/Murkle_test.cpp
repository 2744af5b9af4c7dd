// The haunted house: what low quality shows, the pacing of the strikes, what a strike
// does to the characters, cameras and flash, and the thunder intro of "ghoulie".
#include "states/stages/Murkle.h"

#include <gtest/gtest.h>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "tests/support/StageFixture.h"

namespace {

using states::PlayState;
using states::stages::Murkle;

class MurkleTest : public states::testing::StageFixture {};

TEST_F(MurkleTest, LowQualityShowsAStillHouse) {
  for (bool low : {false, true}) {
    setting("lowQuality", runtime::Dynamic(low));
    playOn("murkle");
    auto* s = stage<Murkle>();
    ASSERT_TRUE(s && s->halloweenBG && s->halloweenWhite);
    // Without an animation list the house has no current animation, so its name is empty.
    EXPECT_EQ(s->halloweenBG->animation->getName().empty(), low);
    // The flash overlay lies over the characters.
    auto* p = PlayState::instance;
    EXPECT_GT(p->indexOf(s->halloweenWhite.get()), p->indexOf(p->boyfriendGroup.get()));
    EXPECT_EQ(s->halloweenWhite->getAlpha(), 0);
  }
}

TEST_F(MurkleTest, StrikesComeNineBeatsApartAtTheEarliest) {
  playOn("murkle");
  auto* s = stage<Murkle>();
  // Far enough back that the first strike passes the gap check; the check on beat covers that one.
  int last = -100;
  for (int beat = 1; beat < 400; ++beat) {
    s->curBeat = beat;
    const int before = s->lightningStrikeBeat;
    s->beatHit();
    // A strike stores the current beat, so an unchanged value means none came.
    if (s->lightningStrikeBeat == before) continue;
    EXPECT_GE(beat, 9);
    // The smallest gap is 8 and must be exceeded, which makes 9.
    EXPECT_GE(beat - last, 9);
    EXPECT_GE(s->lightningOffset, 8);
    EXPECT_LE(s->lightningOffset, 24);
    last = beat;
  }
  // With 391 beats from beat 9 on and a one in ten chance on each, no strike at all is next to
  // impossible.
  EXPECT_GT(last, 0) << "no strike in 400 beats";
}

TEST_F(MurkleTest, AStrikeFlashesKicksTheCamerasAndFades) {
  auto p = playOn("murkle");
  auto* s = stage<Murkle>();
  // Off, so that the strike's own tweens bring the zooms back.
  p->camZooming = false;
  const double zoom = flixel::FlxG::camera()->getZoom(), hud = p->camHUD->getZoom();
  s->lightningStrikeShit();
  EXPECT_NEAR(flixel::FlxG::camera()->getZoom(), zoom + 0.015, 1e-9);
  EXPECT_NEAR(p->camHUD->getZoom(), hud + 0.03, 1e-9);
  EXPECT_DOUBLE_EQ(s->halloweenWhite->getAlpha(), 0.4);
  EXPECT_EQ(s->halloweenBG->animation->getName(), "halloweem bg lightning strike");
  // Long enough for the flash, over at 0.4 s, and for the 0.5 s zoom tweens.
  frames(30);  // 0.5 s
  EXPECT_NEAR(s->halloweenWhite->getAlpha(), 0, 1e-6);
  EXPECT_NEAR(p->camHUD->getZoom(), 1, 1e-6);
  // Without flashing lights or camera zooms, neither moves.
  setting("flashing", runtime::Dynamic(false));
  // PropKit reads the settings on each call, so the stage need not be rebuilt.
  setting("camZooms", runtime::Dynamic(false));
  // Taken again, since the first strike and its tween have moved the camera in between.
  const double now = flixel::FlxG::camera()->getZoom();
  s->lightningStrikeShit();
  EXPECT_EQ(s->halloweenWhite->getAlpha(), 0);
  EXPECT_DOUBLE_EQ(flixel::FlxG::camera()->getZoom(), now);
}

TEST_F(MurkleTest, GhoulieOpensWithAThunderFlashBeforeTheCountdown) {
  story({"ghoulie"});
  auto p = playOn("murkle", "", "ghoulie");
  EXPECT_FALSE(p->startedCountdown);
  EXPECT_FALSE(p->camHUD->visible);
  frames(60);  // 1.0 s
  EXPECT_FALSE(p->startedCountdown);
  // 68 frames are about 1.13 s, past the 0.1 s delay and the 1 s fade.
  frames(8);  // past 1.1 s
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_TRUE(p->camHUD->visible);
}

}  // namespace
