// The stage base on a running play state: registration, the clock copied in before the
// beat hook, events handed over with their numbers, and the play-state-only helpers.
#include "backend/BaseStage.h"

#include <gtest/gtest.h>

#include "flixel/FlxG.h"
#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using states::PlayState;

class RecordingStage : public backend::BaseStage {
 public:
  void create() override {
    created = true;
    defaultSeenByCreate = ownDefault;
  }
  void beatHit() override { beats.push_back(curBeat); }
  void eventCalled(const std::string& name, const std::string&, const std::string&, std::optional<double> n1,
                   std::optional<double>, double) override {
    events.push_back(name);
    if (name == "Set GF Speed") gfSpeedNumber = n1;
  }
  bool created = false;
  // A default of the derived class: create must already see it.
  int ownDefault = 8;
  int defaultSeenByCreate = 0;
  std::vector<int> beats;
  std::vector<std::string> events;
  std::optional<double> gfSpeedNumber;
};

class BaseStageTest : public states::testing::PlayFixture {};

TEST_F(BaseStageTest, AStageOnThePlayStateGetsItsClockAndEvents) {
  auto p = play("eventful");
  auto stage = backend::BaseStage::make<RecordingStage>();
  EXPECT_TRUE(stage->created);
  EXPECT_EQ(stage->defaultSeenByCreate, 8);
  EXPECT_TRUE(stage->onPlayState);
  ASSERT_GT(p->stages->length(), 0);
  EXPECT_EQ(p->stages->items.back().get(), stage.get());
  until(1100);
  ASSERT_FALSE(stage->beats.empty());
  EXPECT_EQ(stage->beats.back(), p->curBeat);
  EXPECT_EQ(stage->events.front(), "Set Property");  // 400 ms, the first event
  EXPECT_NE(std::find(stage->events.begin(), stage->events.end(), "Unknown Event"), stage->events.end());
  EXPECT_EQ(stage->gfSpeedNumber, 2.5);  // the number as parsed, before rounding
}

TEST_F(BaseStageTest, AttachingAgainNeitherRegistersNorCreatesTwice) {
  auto p = play("tiny");
  const int before = p->stages->length();
  auto stage = backend::BaseStage::make<RecordingStage>();
  stage->created = false;
  stage->attach();
  EXPECT_FALSE(stage->created);
  EXPECT_EQ(p->stages->length(), before + 1);
}

TEST_F(BaseStageTest, HelpersReachThePlayStateAndItsLayers) {
  auto p = play("tiny");
  auto stage = backend::BaseStage::make<RecordingStage>();
  auto prop = runtime::make<flixel::FlxSprite>();
  stage->addBehindDad(prop.get());
  EXPECT_EQ(p->indexOf(prop.get()) + 1, p->indexOf(p->dadGroup.get()));
  stage->precache("nothing-known", "sprite");
  EXPECT_TRUE(p->precacheList->exists(Dynamic("nothing-known")));
  EXPECT_TRUE(stage->endSong());
  EXPECT_TRUE(p->endingSong);
}

TEST_F(BaseStageTest, AStageOffThePlayStateLeavesItAlone) {
  auto other = runtime::make<backend::MusicBeatState>();
  start(other);
  auto stage = backend::BaseStage::make<RecordingStage>();
  EXPECT_FALSE(stage->onPlayState);
  EXPECT_FALSE(stage->startCountdown());
  EXPECT_FALSE(stage->endSong());
  auto prop = runtime::make<flixel::FlxSprite>();
  stage->add(prop.get());
  EXPECT_TRUE(other->contains(prop.get()));
  stage->destroy();
  EXPECT_TRUE(stage->game.isNull());
}

// Every screen lets go of its stages when it goes, not only the play state: a stage left
// alive would keep the screen it names as its game.
TEST_F(BaseStageTest, AnyScreenDestroysItsStagesWhenItGoes) {
  auto other = runtime::make<backend::MusicBeatState>();
  start(other);
  auto stage = backend::BaseStage::make<RecordingStage>();
  ASSERT_EQ(stage->game.asObject(), other.get());
  other->destroy();
  EXPECT_TRUE(stage->isDestroyed());
  EXPECT_TRUE(stage->game.isNull());
  EXPECT_EQ(other->stages->length(), 0);
}

}  // namespace
