// The city's train: when a pass may start, how it moves once its sound has played 4.7
// seconds, and how it is put back; and the glow's gradient and particles.
#include "states/stages/objects/UptownTrain.h"

#include <gtest/gtest.h>

#include "states/stages/Uptown.h"
#include "states/stages/objects/UptownGlowGradient.h"
#include "states/stages/objects/UptownGlowParticle.h"
#include "tests/support/StageFixture.h"

namespace {

using states::stages::objects::UptownTrain;

class UptownTrainTest : public states::testing::StageFixture {};

TEST_F(UptownTrainTest, NoPassBeforeNineBeatsAndOnlyOnBeatsFourOfEight) {
  playOn("uptown");
  auto train = runtime::make<UptownTrain>(2000, 360);
  for (int beat = 0; beat < 12; ++beat) train->beatHit(beat);
  EXPECT_FALSE(train->moving);
  EXPECT_EQ(train->cooldown, 12);
  // Beat 12 qualifies; with a 30 per cent chance over many tries a pass starts.
  for (int beat = 12; beat < 400 && !train->moving; beat += 8) train->beatHit(beat);
  EXPECT_TRUE(train->moving);
  EXPECT_GE(train->cooldown, -4);
  EXPECT_LE(train->cooldown, 0);
  const int held = train->cooldown;
  train->beatHit(13);  // counting stops during a pass
  EXPECT_EQ(train->cooldown, held);
}

TEST_F(UptownTrainTest, MovesOneStepAFrameOnceTheSoundIsFarEnoughThenComesBack) {
  playOn("uptown");
  auto train = runtime::make<UptownTrain>(2000, 360);
  train->moving = true;
  train->update(0.1);  // sound still at its start: no movement yet
  EXPECT_FALSE(train->startedMoving);
  EXPECT_EQ(train->x, 2000);
  train->sound->play(true);
  train->sound->setTime(4800);
  train->update(0.5);  // a long frame is still one step
  EXPECT_TRUE(train->startedMoving);
  EXPECT_EQ(train->x, 1600);
  int frames = 0;
  while (train->moving && frames++ < 1000) {
    train->sound->setTime(4800);
    train->update(1.0 / 24);
  }
  EXPECT_FALSE(train->moving);
  EXPECT_EQ(train->x, 1280 + 200);
  EXPECT_EQ(train->cars, 8);
  EXPECT_FALSE(train->finishing);
}

TEST_F(UptownTrainTest, TheGradientShrinksAwayAndBopsBack) {
  playOn("uptown");
  auto g = runtime::make<states::stages::objects::UptownGlowGradient>(-400, 225);
  int frame = 0;
  while (g->getAlpha() > 0 && frame < 60) {
    g->update(1.0 / 60);
    ++frame;
  }
  EXPECT_EQ(frame, 24);
  EXPECT_EQ(g->y, -5000);
  g->bop();
  EXPECT_EQ(g->y, 225);
  EXPECT_EQ(g->getAlpha(), 1);
  g->update(0.4);  // a frame this long makes it vanish at once
  EXPECT_EQ(g->getAlpha(), 0);
}

TEST_F(UptownTrainTest, ParticlesFadeAfterTheirBrightTimeAndHalfAsMuchWithoutFlashing) {
  playOn("uptown");
  for (bool flashing : {true, false}) {
    setting("flashing", runtime::Dynamic(flashing));
    auto particle = runtime::make<states::stages::objects::UptownGlowParticle>(0, 0, 0);
    EXPECT_EQ(particle->getAlpha(), flashing ? 1 : 0.5);
    EXPECT_GE(particle->lifeTime, 0.6);
    EXPECT_LE(particle->decay, flashing ? 1.0 : 0.5);
    const double y = particle->y;
    particle->update(particle->lifeTime + 0.1);
    EXPECT_LT(particle->y, y);  // it rises
    EXPECT_NEAR(particle->scale->x, particle->originalScale * particle->getAlpha(), 1e-9);
  }
}

}  // namespace
