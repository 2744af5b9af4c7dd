// The cutscene timeline on a running play state: the first frame only arms it, actions
// fire in time order, the end runs the finish actions, then the actions due in that
// frame, and only then destroys the sprites it owns and leaves the play state.
#include "cutscenes/CutsceneHandler.h"

#include <gtest/gtest.h>

#include "tests/support/PlayFixture.h"

namespace {

using cutscenes::CutsceneHandler;
using runtime::Dynamic;

class CutsceneHandlerTest : public states::testing::PlayFixture {
 protected:
  // Builds a callback that appends the given word to the log. The log is held by reference, so it
  // has to outlive every scene that can still fire the note.
  static Dynamic note(std::vector<std::string>& log, const std::string& what) {
    return Dynamic(runtime::makeFunction([&log, what](runtime::Args) {
      log.push_back(what);
      return Dynamic();
    }));
  }
};

TEST_F(CutsceneHandlerTest, ActionsFireInTimeOrderOnTheSceneClock) {
  auto p = play("tiny");
  std::vector<std::string> log;
  auto scene = runtime::make<CutsceneHandler>();
  // The constructor alone puts the scene into the play state.
  EXPECT_TRUE(p->contains(scene.get()));
  scene->endTime = 10;
  scene->onStart = note(log, "start");
  scene->timer(0.5, note(log, "half"));
  scene->timer(0.1, note(log, "tenth"));
  scene->timer(0.1, note(log, "tenth again"));
  frame();
  EXPECT_TRUE(scene->firstFrame);
  EXPECT_EQ(scene->cutsceneTime, 0);
  EXPECT_TRUE(log.empty()) << "the first frame only arms the scene";
  frame();
  // The start event sits at time 0, so the first counted frame fires it while 0.1 is still ahead.
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  frames(6);
  // The clock must now be past 0.1 but short of 0.5.
  ASSERT_EQ(log.size(), 3u);
  // Both actions share the time 0.1, so only their common prefix is checked and their mutual order
  // is left open.
  EXPECT_EQ(log[1].substr(0, 5), "tenth");
  EXPECT_EQ(log[2].substr(0, 5), "tenth");
  frames(30);
  EXPECT_EQ(log.back(), "half");
  EXPECT_TRUE(scene->exists);
}

TEST_F(CutsceneHandlerTest, TheEndRunsFinishThenDueActionsThenDestroysItsSprites) {
  auto p = play("tiny");
  std::vector<std::string> log;
  auto scene = runtime::make<CutsceneHandler>();
  auto actor = runtime::make<flixel::FlxSprite>();
  p->add(actor.get());
  scene->push(actor.get());
  scene->endTime = 0.2;
  scene->finishCallback = note(log, "finish");
  scene->finishCallback2 = note(log, "finish 2");
  flixel::FlxSprite* raw = actor.get();
  // Due in the ending frame: it still finds the sprite alive.
  scene->timer(0.2, Dynamic(runtime::makeFunction([&log, raw](runtime::Args) {
                 // The raw pointer stays readable because actor keeps its reference until the test
                 // ends.
                 log.push_back(raw->exists && !raw->isDestroyed() ? "at end, sprite alive" : "at end, sprite gone");
                 return Dynamic();
               })));
  // Far beyond endTime, so it is still pending when the scene is torn down.
  scene->timer(5, note(log, "never"));
  frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"finish", "finish 2", "at end, sprite alive"}));
  EXPECT_TRUE(actor->isDestroyed());
  EXPECT_FALSE(p->contains(actor.get()));
  EXPECT_FALSE(p->contains(scene.get()));
  EXPECT_FALSE(scene->exists);
}

// With endTime left at 0 the first counted frame is already the ending one: finishCallback runs
// before the queue is looked at, and the start event then fires from the queue.
TEST_F(CutsceneHandlerTest, AnEndTimeOfZeroEndsOnTheFirstCountingFrameAndStillStarts) {
  auto p = play("tiny");
  std::vector<std::string> log;
  auto scene = runtime::make<CutsceneHandler>();
  scene->finishCallback = note(log, "finish");
  scene->onStart = note(log, "start");
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"finish", "start"}));
  frames(3);
  EXPECT_EQ(log.size(), 2u) << "a finished scene gets no more frames";
}

TEST_F(CutsceneHandlerTest, MusicFadesInWhenTheSceneStartsAndNoneLeavesTheMusicAlone) {
  auto p = play("tiny");
  auto silent = runtime::make<CutsceneHandler>();
  silent->endTime = 5;
  // Kept only to compare identity; it may be null.
  const auto* before = flixel::FlxG::sound->music.get();
  frames(2);
  EXPECT_EQ(flixel::FlxG::sound->music.get(), before);
  auto scored = runtime::make<CutsceneHandler>();
  scored->endTime = 5;
  scored->music = Dynamic("freakyMenu");
  frames(2);
  ASSERT_TRUE(flixel::FlxG::sound->music);
  // One frame armed the scene and the next started the music at volume 0, so the one-second fade
  // has barely begun.
  EXPECT_LT(flixel::FlxG::sound->music->getVolume(), 0.2);
  frames(70);
  // By now the fade must have run its full second.
  EXPECT_NEAR(flixel::FlxG::sound->music->getVolume(), 1, 0.05);
}

TEST_F(CutsceneHandlerTest, ScriptsMakeAndDriveItByName) {
  auto p = play("tiny");
  const auto* cls = runtime::Registry::instance().findClass("cutscenes.CutsceneHandler");
  ASSERT_NE(cls, nullptr);
  Dynamic scene = cls->create({});
  ASSERT_TRUE(scene.isObject());
  scene.asObject()->setField("endTime", Dynamic(3));
  EXPECT_EQ(scene.asObject()->getField("endTime").toFloat(), 3);
  // The one entry is the start event queued by the constructor; no frame has run to fire it.
  EXPECT_EQ(scene.asObject()->getField("timedEvents").as<runtime::ArrayBase>()->length(), 1);
}

}  // namespace
