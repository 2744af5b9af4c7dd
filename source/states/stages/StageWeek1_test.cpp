// The first stage: its props (fewer in low quality) and the spotlight event's values,
// zoom steps and light placement.
#include "states/stages/StageWeek1.h"

#include <gtest/gtest.h>

#include "objects/Character.h"
#include "tests/support/StageFixture.h"

namespace {

using states::stages::StageWeek1;

class StageWeek1Test : public states::testing::StageFixture {};

// The low-quality round keeps just the wall and the floor, since create returns before the lights
// and curtains.
TEST_F(StageWeek1Test, BuildsFivePropsOrTwoInLowQuality) {
  for (bool low : {false, true}) {
    setting("lowQuality", runtime::Dynamic(low));
    playOn("stage");
    auto* s = stage<StageWeek1>();
    ASSERT_NE(s, nullptr);
    auto props = propsBehind();
    ASSERT_EQ(props.size(), low ? 2u : 5u) << "low quality " << low;
    EXPECT_NE(keyOf(*props[0]).find("stageback"), std::string::npos);
    EXPECT_NE(keyOf(*props[1]).find("stagefront"), std::string::npos);
    if (!low) {
      // The left light is added first and is not mirrored; the right one follows it.
      EXPECT_FALSE(props[2]->flipX);
      EXPECT_TRUE(props[3]->flipX);
      EXPECT_DOUBLE_EQ(props[4]->scrollFactor->x, 1.3);
    }
    // No spotlight in the chart: its props are never made.
    EXPECT_FALSE(s->skirmelBlack);
    EXPECT_FALSE(s->skirmelFog);
  }
}

TEST_F(StageWeek1Test, SpotlightValuesRoundHalvesUpAndMoveTheRestZoom) {
  // The event lies 100 seconds into the song, far beyond this test. It is there only so that the
  // props get made, and the firings come from triggerEvent.
  auto p = playOn("stage", event(100000, "Skirmel Spotlight", "0"));
  auto* s = stage<StageWeek1>();
  ASSERT_TRUE(s && s->skirmelBlack && s->skirmelLight && s->skirmelFog);
  EXPECT_FALSE(s->skirmelBlack->visible);
  const double zoom = p->defaultCamZoom;
  struct Case {
    const char* value;
    bool lit;        // the darkness shows afterwards
    double zoom;     // rest zoom afterwards, relative to the start
    const char* on;  // whose feet the light stands at ("" to leave it)
  };
  // The zoom column is a running total, so the order of the cases matters. "0.5" rounds to 1 and
  // adds 0.12, "1" makes it 0.24, and "2.5" (3) and "1.5" (2) only move the light. "0.4" and
  // "-0.5" both round to 0 and take off 0.12 each, and the unreadable text turns the light off
  // once more, ending at -0.12.
  const Case cases[] = {{"0.5", true, 0.12, "dad"},    {"1", true, 0.24, "dad"}, {"2.5", true, 0.24, "boyfriend"},
                        {"1.5", true, 0.24, "dad"},    {"0.4", false, 0.12, ""}, {"-0.5", false, 0.0, ""},
                        {"nonsense", false, -0.12, ""}};
  for (const Case& c : cases) {
    p->triggerEvent("Skirmel Spotlight", c.value, "", 0);
    EXPECT_EQ(s->skirmelBlack->visible, c.lit) << c.value;
    EXPECT_NEAR(p->defaultCamZoom, zoom + c.zoom, 1e-9) << c.value;
    if (*c.on) {
      auto* target = std::string(c.on) == "dad" ? p->dad.get() : p->boyfriend.get();
      EXPECT_DOUBLE_EQ(s->skirmelLight->y, target->y + target->getHeight() - s->skirmelLight->getHeight() + 50)
          << c.value;
      // No frame has run since the event, so the delayed call that restores the light is still
      // pending.
      EXPECT_EQ(s->skirmelLight->getAlpha(), 0) << "blanked at first: " << c.value;
    }
  }
}

TEST_F(StageWeek1Test, TheLightComesBackAndTheFogRisesThenFades) {
  auto p = playOn("stage", event(100000, "Skirmel Spotlight", "0"));
  auto* s = stage<StageWeek1>();
  ASSERT_TRUE(s && s->skirmelFog);
  p->triggerEvent("Skirmel Spotlight", "1", "", 0);
  frames(10);  // 0.17 s: past the light's 0.12-second blank
  EXPECT_DOUBLE_EQ(s->skirmelLight->getAlpha(), 0.375);
  // Together with the first 10 this makes 100 frames, about 1.67 seconds, enough for the fog's
  // 1.5-second rise.
  frames(90);
  EXPECT_NEAR(s->skirmelFog->getAlpha(), 0.7, 1e-6);
  EXPECT_TRUE(s->skirmelFog->visible);
  p->triggerEvent("Skirmel Spotlight", "0", "", 0);
  // About 0.83 seconds, longer than the 0.7-second fade, so its end callback has hidden the fog.
  frames(50);
  EXPECT_NEAR(s->skirmelFog->getAlpha(), 0, 1e-6);
  EXPECT_FALSE(s->skirmelFog->visible);
}

// eventCalled returns before it touches the zoom when the props are null, so neither the on nor
// the off value may move it.
TEST_F(StageWeek1Test, AScriptFiredSpotlightWithoutItsPropsIsSkipped) {
  auto p = playOn("stage");
  const double zoom = p->defaultCamZoom;
  p->triggerEvent("Skirmel Spotlight", "1", "", 0);
  p->triggerEvent("Skirmel Spotlight", "0", "", 0);
  EXPECT_DOUBLE_EQ(p->defaultCamZoom, zoom);
  EXPECT_FALSE(stage<StageWeek1>()->skirmelLight);
}

}  // namespace
