// The city stage: its props (fewer in low quality), the windows lighting up every fourth
// beat, and the glow event's values turning the glow on, recolouring it, bursting
// particles and turning it off.
#include "states/stages/Uptown.h"

#include <gtest/gtest.h>

#include "backend/Conductor.h"
#include "tests/support/StageFixture.h"

namespace {

using states::stages::Uptown;

class UptownTest : public states::testing::StageFixture {
 protected:
  Uptown* glowStage() {
    playOn("uptown", event(100000, "Uptown Glow", "0"));
    return stage<Uptown>();
  }
};

TEST_F(UptownTest, BuildsSixPropsOrFourInLowQuality) {
  for (bool low : {false, true}) {
    setting("lowQuality", runtime::Dynamic(low));
    playOn("uptown");
    auto* s = stage<Uptown>();
    ASSERT_TRUE(s && s->uptownTrain && s->uptownWindow && s->uptownStreet);
    auto props = propsBehind();
    ASSERT_EQ(props.size(), low ? 4u : 6u) << "low quality " << low;
    EXPECT_EQ(props.back(), s->uptownStreet.get());
    EXPECT_EQ(s->uptownWindow->getAlpha(), 0);
    EXPECT_FALSE(s->kapowedLightsBlack);  // no glow event in the chart
  }
}

TEST_F(UptownTest, WindowsTakeANewColourEveryFourthBeatAndFade) {
  playOn("uptown");
  auto* s = stage<Uptown>();
  int last = s->curLight;
  for (int beat : {4, 8, 12, 16}) {
    s->curBeat = beat;
    s->beatHit();
    EXPECT_NE(s->curLight, last) << beat;
    EXPECT_EQ(s->uptownWindow->getColor() & 0xFFFFFF, s->uptownLightsColors->items[size_t(s->curLight)] & 0xFFFFFF);
    EXPECT_EQ(s->uptownWindow->getAlpha(), 1);
    last = s->curLight;
  }
  s->curBeat = 5;
  s->beatHit();
  EXPECT_EQ(s->curLight, last);
  // At 120 beats a minute the windows lose 1.5 x 0.5 of their alpha a second.
  s->update(0.5);
  EXPECT_NEAR(s->uptownWindow->getAlpha(), 1 - 0.375 * backend::Conductor::crochet / 500, 1e-6);
}

TEST_F(UptownTest, GlowValuesTurnOnRecolourBurstAndTurnOff) {
  auto* s = glowStage();
  auto p = runtime::Ref<states::PlayState>(states::PlayState::instance);
  ASSERT_TRUE(s->kapowedLightsBlack && s->uptownGlowGradient && s->uptownGlowParticles && s->uptownWindowEvent);
  // The glow props lie between the train and the street.
  EXPECT_LT(p->indexOf(s->uptownTrain.get()), p->indexOf(s->kapowedLightsBlack.get()));
  EXPECT_LT(p->indexOf(s->uptownGlowParticles.get()), p->indexOf(s->uptownStreet.get()));

  p->triggerEvent("Uptown Glow", "0.4", "", 0);  // 0 while off: nothing
  EXPECT_FALSE(s->uptownGlowGradient->visible);
  p->triggerEvent("Uptown Glow", "0.5", "", 0);  // rounds to 1: on
  EXPECT_TRUE(s->kapowedLightsBlack->visible && s->uptownGlowGradient->visible && s->uptownWindowEvent->visible);
  const int first = s->curLightEvent;
  ASSERT_GE(first, 0);
  EXPECT_EQ(s->uptownWindowEvent->getColor() & 0xFFFFFF, s->uptownLightsColors->items[size_t(first)] & 0xFFFFFF);
  EXPECT_NE(p->boyfriend->getColor() & 0xFFFFFF, 0xFFFFFF);
  p->triggerEvent("Uptown Glow", "1.4", "", 0);
  EXPECT_NE(s->curLightEvent, first);
  p->triggerEvent("Uptown Glow", "1.5", "", 0);  // 2: a burst of three rows
  const int count = s->uptownGlowParticles->length();
  EXPECT_GE(count, 24);
  EXPECT_LE(count, 36);
  EXPECT_EQ(count % 3, 0);
  p->triggerEvent("Uptown Glow", "3", "", 0);  // nothing
  EXPECT_EQ(s->uptownGlowParticles->length(), count);
  p->triggerEvent("Uptown Glow", "nonsense", "", 0);  // 0: off
  EXPECT_FALSE(s->uptownGlowGradient->visible);
  EXPECT_EQ(s->curLightEvent, -1);
  EXPECT_EQ(p->boyfriend->getColor() & 0xFFFFFF, 0xFFFFFF);
  EXPECT_EQ(s->uptownStreet->getColor() & 0xFFFFFF, 0xFFFFFF);
  // Faded particles are cleaned up.
  frames(150);
  EXPECT_EQ(s->uptownGlowParticles->length(), 0);
}

TEST_F(UptownTest, LowQualityBurstsOnlyRestoreTheGradient) {
  setting("lowQuality", runtime::Dynamic(true));
  auto* s = glowStage();
  auto* p = states::PlayState::instance;
  p->triggerEvent("Uptown Glow", "1", "", 0);
  frames(30);
  EXPECT_EQ(s->uptownGlowGradient->getAlpha(), 0);  // shrunk away
  p->triggerEvent("Uptown Glow", "2", "", 0);
  EXPECT_EQ(s->uptownGlowParticles->length(), 0);
  EXPECT_EQ(s->uptownGlowGradient->getAlpha(), 1);
  EXPECT_EQ(s->uptownGlowGradient->y, s->uptownGlowGradient->originalY);
}

TEST_F(UptownTest, AScriptFiredGlowWithoutItsPropsIsSkipped) {
  playOn("uptown");
  auto* p = states::PlayState::instance;
  for (const char* v : {"1", "2", "0"}) p->triggerEvent("Uptown Glow", v, "", 0);
  EXPECT_FALSE(stage<Uptown>()->uptownGlowGradient);
  EXPECT_EQ(p->boyfriend->getColor() & 0xFFFFFF, 0xFFFFFF);
}

}  // namespace
