// The highway stage: what low quality leaves out, the kill sequence from the event to
// the limousine's return, the fast car's speed and its timer across a pause.
#include "states/stages/Limo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxTimerManager.h"
#include "tests/support/StageFixture.h"

namespace {

using states::stages::HenchmenKillState;
using states::stages::Limo;

class LimoTest : public states::testing::StageFixture {};

TEST_F(LimoTest, LowQualityKeepsTheSkyTheCarAndTheLimousineOnly) {
  for (bool low : {false, true}) {
    setting("lowQuality", runtime::Dynamic(low));
    playOn("limo", "", "stage-test", 30, "");
    auto* s = stage<Limo>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(!s->bgLimo, low);
    EXPECT_EQ(!s->grpLimoDancers, low);
    EXPECT_TRUE(s->fastCar);
    // The car and the front limousine go just below the girlfriend's group.
    auto* p = states::PlayState::instance;
    EXPECT_EQ(p->indexOf(s->fastCar.get()) + 2, p->indexOf(p->gfGroup.get()));
    // The girlfriend default applies only with the full stage.
    EXPECT_EQ(backend::Records::get(states::PlayState::SONG, "gfVersion").toString(), low ? "gf" : "gf-car");
    p->triggerEvent("Kill Henchmen", "", "", 0);
    EXPECT_EQ(s->limoKillingState == HenchmenKillState::WAIT, low);
  }
}

TEST_F(LimoTest, TheKillSequenceSweepsTheDancersAndBringsThemBack) {
  auto p = playOn("limo");
  auto* s = stage<Limo>();
  ASSERT_TRUE(s && s->grpLimoDancers && s->grpLimoDancers->length() == 5);
  EXPECT_EQ(s->grpLimoDancers->member(0)->x, 170);
  EXPECT_EQ(s->grpLimoDancers->member(4)->x, 1650);
  p->triggerEvent("Kill Henchmen", "", "", 0);
  EXPECT_EQ(s->limoKillingState, HenchmenKillState::KILLING);
  EXPECT_TRUE(s->limoMetalPole->visible);
  p->triggerEvent("Kill Henchmen", "", "", 0);  // ignored while it runs
  bool corpses = false, particles = false;
  std::vector<HenchmenKillState> seen{s->limoKillingState};
  for (int f = 0; f < 60 * 6 && s->limoKillingState != HenchmenKillState::WAIT; ++f) {
    frame();
    corpses |= s->limoCorpse->visible && s->limoCorpseTwo->visible;
    particles |= s->grpLimoParticles->length() >= 8;  // two dancers' sets
    if (seen.back() != s->limoKillingState) seen.push_back(s->limoKillingState);
  }
  const std::vector<HenchmenKillState> order = {HenchmenKillState::KILLING, HenchmenKillState::SPEEDING_OFFSCREEN,
                                                HenchmenKillState::SPEEDING, HenchmenKillState::STOPPING,
                                                HenchmenKillState::WAIT};
  EXPECT_EQ(seen, order);
  EXPECT_TRUE(corpses);
  EXPECT_TRUE(particles);
  EXPECT_EQ(s->bgLimo->x, -150);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(s->grpLimoDancers->member(i)->x, 370 * i + 320 - 150);
  EXPECT_FALSE(s->limoMetalPole->visible);
  // Once back, the event runs again.
  p->triggerEvent("Kill Henchmen", "", "", 0);
  EXPECT_EQ(s->limoKillingState, HenchmenKillState::KILLING);
}

TEST_F(LimoTest, TheFastCarDrivesAtAFrameRateSpeedEvenWithoutAFrameTime) {
  playOn("limo");
  auto* s = stage<Limo>();
  for (double elapsed : {1.0 / 60, 0.0}) {
    s->resetFastCar();
    EXPECT_TRUE(s->fastCarCanDrive);
    EXPECT_GE(s->fastCar->y, 140);
    EXPECT_LE(s->fastCar->y, 250);
    flixel::FlxG::elapsed = elapsed;
    s->fastCarDrive();
    const double v = s->fastCar->velocity->x;
    EXPECT_TRUE(std::isfinite(v)) << "frame time " << elapsed;
    EXPECT_GE(v, 170 * 60 * 3 - 1e-6);
    EXPECT_LE(v, 220 * 60 * 3 + 1e-6);
    EXPECT_FALSE(s->fastCarCanDrive);
  }
}

// The timer manager is stepped directly, so no beat starts a pass of its own meanwhile.
TEST_F(LimoTest, ThePauseHoldsTheCarsTimer) {
  auto p = playOn("limo");
  auto* s = stage<Limo>();
  auto& timers = flixel::util::FlxTimer::globalManager();
  s->fastCarDrive();
  runtime::Ref<flixel::util::FlxTimer> timer = s->carTimer;
  timers.update(0.5);
  p->paused = true;
  s->openSubState(nullptr);
  timers.update(5);  // longer than the timer: it does not count meanwhile
  EXPECT_DOUBLE_EQ(timer->getElapsedTime(), 0.5);
  EXPECT_FALSE(s->fastCarCanDrive);
  s->closeSubState();
  timers.update(1.6);
  EXPECT_TRUE(s->fastCarCanDrive);
  EXPECT_EQ(s->fastCar->x, -12600);
  EXPECT_FALSE(s->carTimer);
}

}  // namespace
