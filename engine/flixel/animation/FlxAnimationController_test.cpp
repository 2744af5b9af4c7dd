/*
 * Runs the animation controller through real sprites built on a small 11-frame sheet. The fixture
 * gives each test a new sprite, and time moves by calling the sprite's update with fixed steps,
 * mostly 0.1 seconds at 10 frames a second, so that one step is one frame. The later tests compare
 * a sprite that adopted a shared list with one that added the same animations itself. The global
 * speed and the trace sink outlive a single test, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "openfl/display/BitmapData.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxSprite;
using flixel::animation::FlxAnimation;
using flixel::animation::FlxAnimationController;
using flixel::graphics::frames::FlxAtlasFrames;
using runtime::Dynamic;

// Frames listed out of order, zero-padded, with a longer name that shares the prefix.
const char* kSheet = R"(<TextureAtlas>
  <SubTexture name="walk0003" x="0" y="0" width="4" height="4"/>
  <SubTexture name="walk0001" x="4" y="0" width="4" height="4"/>
  <SubTexture name="walk0010" x="8" y="0" width="4" height="4"/>
  <SubTexture name="walk0002" x="12" y="0" width="4" height="4"/>
  <SubTexture name="idle0000" x="0" y="4" width="4" height="4"/>
  <SubTexture name="idle0001" x="4" y="4" width="4" height="4"/>
  <SubTexture name="idle0002" x="8" y="4" width="4" height="4"/>
  <SubTexture name="pose0010.png" x="12" y="4" width="4" height="4"/>
  <SubTexture name="pose0002.png" x="12" y="4" width="4" height="4"/>
  <SubTexture name="pose-alt0001.png" x="12" y="4" width="4" height="4"/>
  <SubTexture name="pose0001.png" x="12" y="4" width="4" height="4"/>
</TextureAtlas>)";

// Positions in the sheet matter to several tests: the walk frames are 0 to 3 in the order 3, 1,
// 10, 2, the idle frames are 4 to 6, and the pose frames are 7 to 10.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite = runtime::make<FlxSprite>();
    auto bitmap = runtime::make<openfl::display::BitmapData>(16, 8, true, 0);
    sprite->setFrames(FlxAtlasFrames::fromSparrow(Dynamic(bitmap), kSheet));
    // A plain pointer for short; the sprite owns the controller, so it is valid as long as the
    // sprite is.
    anim = sprite->animation.get();
  }
  // The frame names an animation shows, in order.
  std::vector<std::string> namesOf(const std::string& animName) {
    std::vector<std::string> out;
    // The animation must exist, because getByName returns null for an unknown name. Indices are
    // turned back into names so that the expectations do not depend on sheet positions.
    for (int index : anim->getByName(animName)->frames) out.push_back(sprite->getFrames()->getByIndex(index)->name);
    return out;
  }
  void advance(double seconds, int steps = 1) {
    // Goes through the sprite, so the tests also cover the way its update reaches the controller.
    for (int i = 0; i < steps; ++i) sprite->update(seconds);
  }

  runtime::Ref<FlxSprite> sprite;
  FlxAnimationController* anim = nullptr;
};

TEST_F(AnimationTest, PrefixFramesAreOrderedByTheirNumber) {
  anim->addByPrefix("walk", "walk", 24);
  // The sheet lists these as 3, 1, 10, 2, so the stored indices have to be 1, 3, 0, 2.
  EXPECT_EQ(namesOf("walk"), (std::vector<std::string>{"walk0001", "walk0002", "walk0003", "walk0010"}));
  // The number is read between the prefix and the extension; a name with no number
  // there (a longer name sharing the prefix) counts as 0.
  anim->addByPrefix("pose", "pose", 24);
  // After the prefix the alternative name leaves "-alt0001", which starts with no number and
  // counts as 0, so it comes before 1, 2 and 10.
  EXPECT_EQ(namesOf("pose"),
            (std::vector<std::string>{"pose-alt0001.png", "pose0001.png", "pose0002.png", "pose0010.png"}));
}

TEST_F(AnimationTest, IndicesPickNumberedFramesInTheGivenOrder) {
  // The numbers match the padded names by value, and the missing 7 is left out without spoiling
  // the rest.
  anim->addByIndices("some", "walk", {3, 1, 10, 7}, "", 24);  // 7 does not exist
  EXPECT_EQ(namesOf("some"), (std::vector<std::string>{"walk0003", "walk0001", "walk0010"}));
  // Text indices are compared as written, so the padding has to be given.
  anim->addByStringIndices("str", "idle", {"0002", "0000"}, "", 24);
  EXPECT_EQ(namesOf("str"), (std::vector<std::string>{"idle0002", "idle0000"}));
}

TEST_F(AnimationTest, NamesThatMatchNothingAddNoAnimation) {
  std::vector<std::string> lines;
  // The sink writes to a local vector by reference, so it is taken off again before the test ends.
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  anim->addByPrefix("none", "jump", 24);
  anim->addByIndices("none2", "walk", {50}, "", 24);
  // Both indices lie outside the 11 frames, so no valid one is left and nothing is stored.
  anim->add("none3", {99, -1}, 24);
  anim->play("none");
  runtime::setTraceSink({});
  EXPECT_FALSE(anim->exists("none"));
  EXPECT_FALSE(anim->exists("none2"));
  EXPECT_FALSE(anim->exists("none3"));
  EXPECT_EQ(anim->curAnim(), nullptr);
  // One line for each of the three failed adds and one for playing a name that does not exist.
  EXPECT_EQ(lines.size(), 4u);
}

TEST_F(AnimationTest, PlayingBeforeAnyFramesOrAnimationsIsHarmless) {
  runtime::setTraceSink([](std::string_view) {});
  // This sprite is given no frames, so the prefix finds nothing, play has nothing to start, and
  // finish and setFrameIndex return early.
  auto bare = runtime::make<FlxSprite>();
  bare->animation->addByPrefix("idle", "idle", 24);
  bare->animation->play("idle", true);
  bare->animation->finish();
  bare->animation->setFrameIndex(3);
  bare->update(1);
  runtime::setTraceSink({});
  EXPECT_EQ(bare->animation->curAnim(), nullptr);
  // With no current animation the controller reads as finished.
  EXPECT_TRUE(bare->animation->getFinished());
}

TEST_F(AnimationTest, NonLoopingAnimationShowsEachFrameThenFinishesOnce) {
  anim->addByPrefix("idle", "idle", 10, false);
  std::vector<std::string> finishes;
  std::vector<int> frames;
  anim->finishCallback = [&](const std::string& n) { finishes.push_back(n); };
  // The number recorded is the position within the animation, not the sheet index, which would be
  // 4, 5 and 6 here.
  anim->callback = [&](const std::string&, int number, int) { frames.push_back(number); };
  anim->play("idle");
  // play shows the first frame at once, before any update.
  EXPECT_EQ(sprite->getFrame()->name, "idle0000");
  advance(0.1);
  EXPECT_EQ(sprite->getFrame()->name, "idle0001");
  advance(0.1);
  EXPECT_EQ(sprite->getFrame()->name, "idle0002");
  EXPECT_FALSE(anim->curAnim()->finished);  // the last frame shows for its full time
  advance(0.1);
  EXPECT_TRUE(anim->curAnim()->finished);
  // Five more steps after the end must neither move the frame nor call the finish call-back again.
  advance(0.1, 5);
  EXPECT_EQ(sprite->getFrame()->name, "idle0002");
  EXPECT_EQ(finishes, std::vector<std::string>{"idle"});
  // The 0 comes from play itself, and the 1 and 2 from the first two steps. Finishing is not a
  // frame change, so nothing follows.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

TEST_F(AnimationTest, LoopingAnimationWrapsAndNeverFinishes) {
  anim->addByPrefix("idle", "idle", 10, true);
  int finishes = 0;
  anim->finishCallback = [&](const std::string&) { ++finishes; };
  anim->play("idle");
  // Three frames at 10 a second: three steps go 1, 2 and back to 0.
  advance(0.1, 3);
  EXPECT_EQ(anim->curAnim()->curFrame(), 0);
  advance(0.1);
  EXPECT_EQ(anim->curAnim()->curFrame(), 1);
  // A long frame catches up several frames at once.
  advance(0.35);
  // 0.35 seconds is three frames with 0.05 left over, so from 1 the animation passes 2 and 0 and
  // lands on 1 again.
  EXPECT_EQ(anim->curAnim()->curFrame(), 1);
  EXPECT_FALSE(anim->curAnim()->finished);
  EXPECT_EQ(finishes, 0);
}

TEST_F(AnimationTest, TheGlobalSpeedScalesEveryAnimationsClock) {
  anim->addByPrefix("idle", "idle", 10, true);
  anim->play("idle");
  // Set by name, as the play state's scripts may.
  runtime::ClassValue::find("flixel.animation.FlxAnimationController")->setField("globalSpeed", Dynamic(2.0));
  advance(0.1);
  // At double speed 0.1 seconds counts as 0.2, which is two frames.
  EXPECT_EQ(anim->curAnim()->curFrame(), 2);
  FlxAnimationController::globalSpeed = 0.5;
  advance(0.1);
  // At half speed the step counts as 0.05, too short to leave frame 2. The next one completes the
  // 0.1 and wraps to 0.
  EXPECT_EQ(anim->curAnim()->curFrame(), 2);
  advance(0.1);
  EXPECT_EQ(anim->curAnim()->curFrame(), 0);
  // The speed is static and would otherwise carry over to the tests that run after this one.
  FlxAnimationController::globalSpeed = 1;
}

// A script's boundless playback rate makes one update reach arbitrarily far: it steps
// at most a pass of the frames and returns, as looping keeps the frame it would show.
TEST_F(AnimationTest, ABoundlessSpeedStepsOnePassAndReturns) {
  anim->addByPrefix("idle", "idle", 10, true);
  // A huge finite number, infinity and NaN behave differently in comparisons and remainders, so
  // each is tried separately.
  for (double speed : {1e308, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    anim->play("idle", true);
    FlxAnimationController::globalSpeed = speed;
    advance(0.1, 3);
    const int frame = anim->curAnim()->curFrame();
    // Which frame shows is left open; the test asks that it is a valid one and that the loop has
    // not ended.
    EXPECT_TRUE(frame >= 0 && frame < anim->curAnim()->numFrames()) << speed;
    EXPECT_FALSE(anim->curAnim()->finished) << speed;
  }
  FlxAnimationController::globalSpeed = 1;
  // Back at its speed, the clock steps as before.
  anim->play("idle", true);
  advance(0.1);
  // Shows that no infinite or NaN time is left in the clock after a forced restart: one normal
  // step gives exactly one frame.
  EXPECT_EQ(anim->curAnim()->curFrame(), 1);
}

TEST_F(AnimationTest, PlayArgumentsForceReverseAndStartFrame) {
  anim->addByPrefix("walk", "walk", 10, false);
  anim->play("walk");
  advance(0.1);
  anim->play("walk");  // not forced: keeps going
  EXPECT_EQ(anim->curAnim()->curFrame(), 1);
  anim->play("walk", true);
  // Forced, the same call starts over from frame 0.
  EXPECT_EQ(anim->curAnim()->curFrame(), 0);
  anim->play("walk", true, false, 2);
  // Frame 2 counts within the sorted animation of 1, 2, 3, 10, so it is walk0003, not the third
  // frame of the sheet.
  EXPECT_EQ(sprite->getFrame()->name, "walk0003");
  anim->play("walk", true, true);  // reversed starts at the last frame
  EXPECT_EQ(sprite->getFrame()->name, "walk0010");
  advance(0.1);
  // Running backwards, the step after walk0010 is walk0003.
  EXPECT_EQ(sprite->getFrame()->name, "walk0003");
  anim->play("walk", true, false, 99);  // past the end: the last frame
  EXPECT_EQ(anim->curAnim()->curFrame(), 3);
}

TEST_F(AnimationTest, PauseResumeStopFinishAndRemove) {
  anim->addByPrefix("idle", "idle", 10, false);
  anim->addByPrefix("walk", "walk", 10, true);
  int finishes = 0;
  anim->finishCallback = [&](const std::string&) { ++finishes; };
  anim->play("idle");
  anim->pause();
  advance(0.5);
  // Half a second would be five frames, so a paused clock that still ran would show here.
  EXPECT_EQ(anim->curAnim()->curFrame(), 0);
  EXPECT_TRUE(anim->getPaused());
  anim->resume();
  advance(0.1);
  EXPECT_EQ(anim->curAnim()->curFrame(), 1);
  anim->finish();
  EXPECT_TRUE(anim->getFinished());
  // Finishing by hand jumps to the last frame and calls the finish call-back, as running to the
  // end does.
  EXPECT_EQ(sprite->getFrame()->name, "idle0002");
  EXPECT_EQ(finishes, 1);
  // A different animation always starts over.
  anim->play("walk");
  EXPECT_EQ(anim->getName(), "walk");
  EXPECT_EQ(anim->curAnim()->curFrame(), 0);
  anim->stop();
  advance(0.5);
  // A stopped animation stays current and holds its frame; it takes remove to leave nothing
  // current.
  EXPECT_EQ(anim->curAnim()->curFrame(), 0);
  anim->remove("walk");
  EXPECT_EQ(anim->curAnim(), nullptr);
  EXPECT_FALSE(anim->exists("walk"));
  EXPECT_TRUE(anim->exists("idle"));
}

TEST_F(AnimationTest, FrameIndexStopsTheAnimationOnThatFrame) {
  anim->addByPrefix("idle", "idle", 10, true);
  anim->play("idle");
  // The index refers to the whole sheet, so it can show a frame that is not part of the idle
  // animation.
  anim->setFrameIndex(1);  // the second frame of the sheet
  EXPECT_EQ(sprite->getFrame()->name, "walk0001");
  advance(0.5);
  // Half a second later the chosen frame is still there, because setting the index stopped the
  // animation.
  EXPECT_EQ(anim->getFrameIndex(), 1);
  anim->setFrameIndex(500);
  // The sheet has 11 frames, so an index past the end gives the last one, 10.
  EXPECT_EQ(anim->getFrameIndex(), 10);
}

TEST_F(AnimationTest, FrameSizeFollowsTheFrameShown) {
  auto s = runtime::make<FlxSprite>();
  s->setFrames(FlxAtlasFrames::fromSparrow(Dynamic(runtime::make<openfl::display::BitmapData>(32, 32, true, 0)),
                                           R"(<TextureAtlas>
    <SubTexture name="grow0000" x="0" y="0" width="4" height="4"/>
    <SubTexture name="grow0001" x="4" y="0" width="8" height="6" frameX="-1" frameY="0" frameWidth="10" frameHeight="6"/>
  </TextureAtlas>)"));
  s->animation->addByPrefix("grow", "grow", 10, false);
  s->animation->play("grow");
  EXPECT_EQ(s->frameWidth, 4);
  s->update(0.1);
  // The second frame is cut to 8 pixels in the sheet but declares a full width of 10, and it is
  // the full size that counts.
  EXPECT_EQ(s->frameWidth, 10);
  EXPECT_EQ(s->frameHeight, 6);
  EXPECT_EQ(s->getWidth(), 4);  // the hit box stays until updateHitbox
  s->updateHitbox();
  // updateHitbox takes over the size of the frame now shown.
  EXPECT_EQ(s->getWidth(), 10);
  s->setFrame(s->getFrames()->getByName("grow0000"));
  EXPECT_EQ(s->frameWidth, 4);
  s->setFrame(nullptr);  // back to the first frame
  EXPECT_EQ(s->getFrame()->name, "grow0000");
}

TEST_F(AnimationTest, PerAnimationFlipCombinesWithTheSprites) {
  anim->addByPrefix("left", "walk", 10, true, true);
  anim->addByPrefix("right", "walk", 10, true, false);
  anim->play("left");
  EXPECT_TRUE(sprite->checkFlipX());
  sprite->flipX = true;
  // Two flips cancel out: the animation's and the sprite's together show the picture unmirrored.
  EXPECT_FALSE(sprite->checkFlipX());
  anim->play("right");
  // The new animation has no flip of its own, so the sprite's flip shows again.
  EXPECT_TRUE(sprite->checkFlipX());
}

TEST_F(AnimationTest, CallbacksMayReplaceTheAnimationOrDestroyTheSprite) {
  anim->addByPrefix("idle", "idle", 10, false);
  anim->addByPrefix("walk", "walk", 10, true);
  // Replaces the animation from inside the update that finishes it, which is why the controller
  // has to keep the old one alive until that update returns.
  anim->finishCallback = [&](const std::string& n) {
    if (n == "idle") anim->play("walk");
  };
  anim->play("idle");
  // Three steps, as the last idle frame is shown for its full time before the finish.
  advance(0.1, 3);
  EXPECT_EQ(anim->getName(), "walk");
  advance(0.1, 2);
  // walk began at frame 0 when idle finished, so two further steps give 2.
  EXPECT_EQ(anim->curAnim()->curFrame(), 2);

  anim->callback = [&](const std::string&, int number, int) {
    // Frame 0 is reported by play and passes; the destroy comes from within the update, at the
    // first step.
    if (number == 1) sprite->destroy();
  };
  anim->play("idle", true);
  advance(1.0);  // ten frames' worth at once: stops at the destroy
  EXPECT_TRUE(sprite->isDestroyed());
  // The test's own reference keeps the destroyed sprite readable, and its controller has nothing
  // current any more.
  EXPECT_EQ(sprite->animation->curAnim(), nullptr);
}

TEST_F(AnimationTest, ScriptsReachTheControllerByName) {
  using runtime::testing::array;
  using runtime::testing::callOn;
  Dynamic controller(anim);
  // Six of the eight arguments are passed, so the two flips come from the registered defaults.
  callOn(controller, "addByIndices",
         {Dynamic("w"), Dynamic("walk"), array({Dynamic(2), Dynamic(1)}), Dynamic(""), Dynamic(24), Dynamic(false)});
  callOn(controller, "play", {Dynamic("w"), Dynamic(true)});
  Dynamic cur = controller.get("curAnim");
  EXPECT_EQ(cur.get("name").toString(), "w");
  EXPECT_EQ(cur.get("frameRate").toFloat(), 24);
  EXPECT_FALSE(cur.get("looped").truthy());
  EXPECT_EQ(cur.get("curFrame").toInt(), 0);
  // The indices were given as 2, 1, so the animation opens on walk0002.
  EXPECT_EQ(controller.get("frameName").toString(), "walk0002");
  EXPECT_TRUE(callOn(controller, "exists", {Dynamic("w")}).truthy());
}

// Sprites that share one list of animations behave, step for step, as a sprite with
// its own: each sequence runs on a sprite that adopted the shared list and on one that
// added the same animations itself.
TEST_F(AnimationTest, SpritesSharingAnimationsBehaveAsSpritesWithTheirOwn) {
  // The set covers the different paths of a shared list: walk has to be copied at its first
  // update, the two at rate 0 stand still, and scroll loops on one frame with a timer kept by the
  // controller.
  anim->addByPrefix("walk", "walk", 10);
  anim->addByPrefix("idle", "idle", 0, false);
  anim->addByPrefix("mirrored", "idle", 0, false, true, true);
  anim->add("scroll", {1}, 24);
  FlxAnimationController::SharedList list = anim->share();
  // Everything below needs the list, so the test stops here when share refuses.
  ASSERT_TRUE(list);
  // Sharing also moves the first sprite onto the list it hands out.
  EXPECT_EQ(anim->sharedList(), list);

  using Step = std::function<void(FlxAnimationController&)>;
  // Each case is run step by step on both sprites. The call-back cases write to walk's loopPoint,
  // which puts what the call-back saw into the final state: adding one per call counts the frame
  // reports, so a copy that lost its beat could differ from the sprite with its own animations.
  const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
      {"play, update", {[](auto& c) { c.play("walk"); }, [](auto& c) { c.update(0.25); }}},
      {"a still animation, played twice", {[](auto& c) { c.play("idle"); }, [](auto& c) { c.play("idle"); }}},
      {"switch, then restart unforced",
       {[](auto& c) { c.play("walk"); }, [](auto& c) { c.play("idle"); }, [](auto& c) { c.play("walk"); },
        [](auto& c) { c.update(0.1); }}},
      {"reversed", {[](auto& c) { c.play("walk", false, true); }, [](auto& c) { c.update(0.1); }}},
      {"from a frame", {[](auto& c) { c.play("walk", true, false, 2); }}},
      {"finish", {[](auto& c) { c.play("walk"); }, [](auto& c) { c.finish(); }}},
      {"a script changes the rate",
       {[](auto& c) { c.play("walk"); }, [](auto& c) { c.getByName("walk")->setFrameRate(20); },
        [](auto& c) { c.update(0.1); }}},
      {"a frame call-back",
       {[](auto& c) { c.callback = [&c](const std::string&, int n, int) { c.getByName("walk")->loopPoint = n; }; },
        [](auto& c) { c.play("walk"); }, [](auto& c) { c.update(0.35); }}},
      {"stop by frame index", {[](auto& c) { c.play("walk"); }, [](auto& c) { c.setFrameIndex(5); }}},
      {"nothing played", {[](auto& c) { c.update(1); }}},
      {"a looping one-frame animation", {[](auto& c) { c.play("scroll"); }, [](auto& c) { c.update(1); }}},
      {"a looping one-frame animation, then a frame call-back",
       {[](auto& c) { c.play("scroll"); }, [](auto& c) { c.update(0.5); },
        [](auto& c) { c.callback = [&c](const std::string&, int, int) { c.getByName("walk")->loopPoint++; }; },
        [](auto& c) { c.update(0.5); }}},
      {"a mirrored one and back",
       {[](auto& c) { c.play("mirrored"); }, [](auto& c) { c.play("idle"); }, [](auto& c) { c.play("mirrored"); },
        [](auto& c) { c.update(0.1); }, [](auto& c) { c.play("walk"); }}},
  };
  // Meant for the end of a case: getPaused and getByName make a sharing sprite take its own
  // copies, so using this between steps would end the very sharing under test.
  auto state = [](FlxSprite& s) {
    auto& c = *s.animation;
    std::string out = c.getName() + " index " + std::to_string(s.frameIndex()) + " finished " +
                      std::to_string(c.getFinished()) + " paused " + std::to_string(c.getPaused());
    for (const std::string& name : c.getNameList()) {
      // Reads every animation and not just the current one, so a stray change to another would be
      // noticed.
      FlxAnimation* a = c.getByName(name);
      out += " [" + name + " " + std::to_string(a->curFrame()) + " " + std::to_string(a->finished) +
             std::to_string(a->paused) + std::to_string(a->reversed) + " " + std::to_string(a->frameRate()) + " " +
             std::to_string(a->loopPoint) + "]";
    }
    return out;
  };
  for (const auto& [what, steps] : cases) {
    auto sharing = runtime::make<FlxSprite>();
    auto own = runtime::make<FlxSprite>();
    // The list holds sheet indices, so it fits only a sprite that uses the same frames.
    sharing->setFrames(sprite->getFrames());
    own->setFrames(sprite->getFrames());
    sharing->animation->adopt(list);
    // These four calls have to match the ones that built the shared list, or the two sprites would
    // differ for reasons other than sharing.
    own->animation->addByPrefix("walk", "walk", 10);
    own->animation->addByPrefix("idle", "idle", 0, false);
    own->animation->addByPrefix("mirrored", "idle", 0, false, true, true);
    own->animation->add("scroll", {1}, 24);
    for (const Step& step : steps) {
      step(*sharing->animation);
      step(*own->animation);
      // The checks after each step avoid getPaused and getByName, which would copy the list; the
      // full state is compared after the last step.
      EXPECT_EQ(sharing->frameIndex(), own->frameIndex()) << what;
      EXPECT_EQ(sharing->animation->getName(), own->animation->getName()) << what;
      EXPECT_EQ(sharing->checkFlipX(), own->checkFlipX()) << what;
      EXPECT_EQ(sharing->checkFlipY(), own->checkFlipY()) << what;
    }
    EXPECT_EQ(state(*sharing), state(*own)) << what;
    // The call-backs refer to the controllers by reference, so they are dropped while both still
    // exist.
    sharing->animation->callback = nullptr;
    own->animation->callback = nullptr;
  }
  // What one sprite changed never reached the list the others share.
  EXPECT_EQ(list->at("walk")->frameRate(), 10);
  EXPECT_TRUE(list->at("walk")->fresh());
}

// A note's looping scroll of one frame is still for the eye: its sprite keeps sharing
// through the frames of a song.
TEST_F(AnimationTest, ALoopingOneFrameAnimationKeepsTheListShared) {
  anim->add("scroll", {1}, 24);
  FlxAnimationController::SharedList list = anim->share();
  auto note = runtime::make<FlxSprite>();
  note->setFrames(sprite->getFrames());
  note->animation->adopt(list);
  note->animation->play("scroll");
  // One second in all, in which an animation at 24 frames a second is due many times over.
  for (int i = 0; i < 60; ++i) note->update(1.0 / 60);
  // It is still the same list, so none of the updates made the sprite take its own copies.
  EXPECT_EQ(note->animation->sharedList(), list);
  EXPECT_EQ(note->frameIndex(), 1);
}

// A sprite that plays, or has call-backs, keeps its own animations.
TEST_F(AnimationTest, APlayingSpriteDoesNotShare) {
  anim->addByPrefix("walk", "walk", 10);
  anim->play("walk");
  // A current animation is enough for share to return null.
  EXPECT_FALSE(anim->share());
  anim->stop();
  // stop alone leaves the animation current, so it is cleared here. What canAdopt then still
  // objects to is the finish call-back set next.
  anim->setCurAnim(nullptr);
  anim->finishCallback = [](const std::string&) {};
  EXPECT_FALSE(anim->share());
}

}  // namespace
