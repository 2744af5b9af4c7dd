// The stage base on a running play state: registration, the clock copied in before the
// beat hook, events handed over with their numbers, and the play-state-only helpers.
#include "backend/BaseStage.h"

#include <gtest/gtest.h>

#include "flixel/FlxG.h"
#include "runtime/Anon.h"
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

// The properties hand a stage only what is of their kind: a screen's member of the same
// name holding something else reads as null, false or 0.
TEST_F(BaseStageTest, PropertyReadsCheckTheKindOfTheValue) {
  auto p = play("tiny");
  auto stage = backend::BaseStage::make<RecordingStage>();
  auto read = [&](const char* name) { return stage->getField(name); };
  EXPECT_EQ(read("boyfriend").asObject(), p->boyfriend.get());
  EXPECT_EQ(read("camHUD").asObject(), p->camHUD.get());
  EXPECT_EQ(read("dadGroup").asObject(), p->dadGroup.get());
  EXPECT_EQ(read("camFollow").asObject(), p->camFollow.get());
  EXPECT_EQ(read("members").asObject(), p->members.get());

  auto odd = runtime::make<runtime::Anon>();
  auto sprite = runtime::make<flixel::FlxSprite>();
  for (const char* name : {"boyfriend", "dad", "gf", "boyfriendGroup", "camGame", "camHUD", "camFollow"})
    odd->setField(name, Dynamic(name));                    // text where an object belongs
  odd->setField("dadGroup", Dynamic(p->dad));             // a character is no group
  odd->setField("camOther", Dynamic(sprite));             // a sprite is no camera
  odd->setField("gfGroup", Dynamic(sprite));
  odd->setField("members", Dynamic(sprite));
  odd->setField("paused", Dynamic(1));
  odd->setField("canPause", Dynamic("yes"));
  odd->setField("songName", Dynamic(5));
  odd->setField("defaultCamZoom", Dynamic("1.2"));
  stage->set_game(Dynamic(odd));
  for (const char* name : {"boyfriend", "dad", "gf", "boyfriendGroup", "dadGroup", "gfGroup", "camGame", "camHUD",
                           "camOther", "camFollow", "members", "songName"})
    EXPECT_TRUE(read(name).isNull()) << name;
  EXPECT_EQ(read("paused"), Dynamic(false));
  EXPECT_EQ(read("canPause"), Dynamic(false));
  EXPECT_EQ(read("defaultCamZoom").toFloat(), 0);
  stage->set_game(Dynamic(p));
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
