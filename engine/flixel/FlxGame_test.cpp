#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "lime/app/Application.h"
#include "lime/app/SdlBackend.h"
#include "openfl/render/Pixel.h"
#include "openfl/render/PngCodec.h"
#include "runtime/Anon.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/GLWindow.h"
#include "tests/support/HeadlessGame.h"

namespace {

using flixel::FlxG;
using flixel::FlxState;
using flixel::testing::eventLog;
using flixel::testing::RecordingState;
using flixel::testing::RecordingSubState;
using runtime::Dynamic;
using Log = std::vector<std::string>;

class GameTest : public flixel::testing::HeadlessGameTest {};

struct DrawCounter : flixel::FlxBasic {
  void draw() override { ++draws; }
  int draws = 0;
};

TEST_F(GameTest, FirstStateIsCreatedBeforeTheGameReturnsAndEachFrameUpdatesThenDraws) {
  auto a = startRecording("A");
  EXPECT_EQ(eventLog(), Log({"create A"}));
  EXPECT_EQ(FlxG::state(), a.get());
  EXPECT_EQ(logOf(2), Log({"update A", "draw A", "update A", "draw A"}));
  EXPECT_NEAR(FlxG::elapsed, 1.0 / 60, 1e-12);
}

TEST_F(GameTest, SwitchRequestedDuringAnUpdateHappensAtTheStartOfTheNextFrame) {
  auto a = startRecording("A");
  auto b = runtime::make<RecordingState>("B");
  a->onUpdate = [&](RecordingState&) {
    if (FlxG::state() == a.get()) FlxG::switchState(b);
  };
  // The frame that asks still updates and draws the old state to its end.
  EXPECT_EQ(logOf(1), Log({"update A", "draw A"}));
  EXPECT_EQ(FlxG::state(), a.get());
  // The old state is destroyed before the new one's create runs.
  EXPECT_EQ(logOf(1), Log({"destroy A", "create B", "update B", "draw B"}));
  EXPECT_EQ(FlxG::state(), b.get());
  EXPECT_TRUE(a->isDestroyed());
  EXPECT_FALSE(a->exists);
}

TEST_F(GameTest, SwitchSignalsComeAroundTheDestroyAndCreate) {
  startRecording("A");
  auto pre = FlxG::signals->preStateSwitch->add([](runtime::Args) { eventLog().push_back("preStateSwitch"); });
  auto post = FlxG::signals->postStateSwitch->add([](runtime::Args) { eventLog().push_back("postStateSwitch"); });
  FlxG::switchState(runtime::make<RecordingState>("B"));
  EXPECT_EQ(logOf(1), Log({"preStateSwitch", "destroy A", "create B", "postStateSwitch", "update B", "draw B"}));
  FlxG::signals->preStateSwitch->remove(pre);
  FlxG::signals->postStateSwitch->remove(post);
}

TEST_F(GameTest, TheLastOfSeveralRequestsInOneFrameWins) {
  startRecording("A");
  FlxG::switchState(runtime::make<RecordingState>("B"));
  FlxG::switchState(runtime::make<RecordingState>("C"));
  EXPECT_EQ(logOf(1), Log({"destroy A", "create C", "update C", "draw C"}));
}

// An exit transition that is destroyed with its state asks for the switch once more:
// the same target again, or a fresh one that takes its place.
TEST_F(GameTest, ARequestMadeWhileTheOldStateIsDestroyedNamesTheStateInstalled) {
  auto a = startRecording("A");
  auto wipe = runtime::make<RecordingSubState>("wipe");
  a->openSubState(wipe.get());
  step();
  auto b = runtime::make<RecordingState>("B");
  auto c = runtime::make<RecordingState>("C");
  struct AskingAgain : RecordingSubState {
    using RecordingSubState::RecordingSubState;
    std::function<void()> onDestroy;
    void destroy() override {
      if (onDestroy && !isDestroyed()) onDestroy();
      RecordingSubState::destroy();
    }
  };
  auto asking = runtime::make<AskingAgain>("asking");
  asking->onDestroy = [&] { FlxG::switchState(b); };
  wipe->close();
  step();
  a->openSubState(asking.get());
  step();
  FlxG::switchState(b);
  EXPECT_EQ(logOf(1), Log({"destroy A", "destroy asking", "create B", "update B", "draw B"}));
  EXPECT_EQ(logOf(1), Log({"update B", "draw B"}));  // no second switch to the same state
  EXPECT_FALSE(b->isDestroyed());

  auto asking2 = runtime::make<AskingAgain>("asking2");
  asking2->onDestroy = [&] { FlxG::switchState(c); };
  b->openSubState(asking2.get());
  step();
  FlxG::switchState(runtime::make<RecordingState>("D"));
  Log log = logOf(1);
  EXPECT_EQ(Log(log.begin(), log.begin() + 3), Log({"destroy B", "destroy asking2", "create C"}));
  EXPECT_EQ(FlxG::state(), c.get());
}

TEST_F(GameTest, ResetStateMakesANewStateOfTheSameClass) {
  auto first = runtime::make<FlxState>();
  start(first);
  FlxG::resetState();
  step();
  ASSERT_NE(FlxG::state(), nullptr);
  EXPECT_NE(FlxG::state(), first.get());
  EXPECT_EQ(FlxG::state()->classInfo(), first->classInfo());
  EXPECT_TRUE(first->isDestroyed());
}

TEST_F(GameTest, SubStateOpensAtTheNextUpdateAndPausesItsParentUnlessPersistent) {
  auto a = startRecording("A");
  auto sub = runtime::make<RecordingSubState>("S");
  int opened = 0, closed = 0;
  sub->openCallback = Dynamic(runtime::makeFunction([&](runtime::Args) {
    ++opened;
    return Dynamic();
  }));
  sub->closeCallback = Dynamic(runtime::makeFunction([&](runtime::Args) {
    ++closed;
    return Dynamic();
  }));
  a->openSubState(sub.get());
  // The parent's update runs, then the sub-state is created, opened and updated.
  EXPECT_EQ(logOf(1), Log({"update A", "create S", "update S", "draw A", "draw S"}));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(sub->parentState(), a.get());
  // Not persistent: the parent no longer updates, but still draws (persistentDraw).
  EXPECT_EQ(logOf(1), Log({"update S", "draw A", "draw S"}));
  auto member = runtime::make<DrawCounter>();
  a->add(member.get());
  step();
  EXPECT_EQ(member->draws, 1);
  a->persistentDraw = false;
  a->persistentUpdate = true;
  EXPECT_EQ(logOf(1), Log({"update A", "update S", "draw A", "draw S"}));
  EXPECT_EQ(member->draws, 1);
  sub->close();
  EXPECT_EQ(logOf(1), Log({"update A", "destroy S", "draw A"}));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(a->getSubState(), nullptr);
}

// Asked for, each screen and overlay says its dotted class name as it opens; by
// default nothing is printed.
TEST_F(GameTest, ScreensAndOverlaysAreTracedByNameWhenAskedFor) {
  Log lines;
  runtime::setTraceSink([&](std::string_view line) {
    if (line.starts_with("screen: ")) lines.emplace_back(line);
  });
  auto a = startRecording("A");
  a->openSubState(runtime::make<RecordingSubState>("S").get());
  step();
  EXPECT_EQ(lines, Log());
  setenv("VORTA_TRACE_SCREENS", "1", 1);
  FlxG::switchState(runtime::make<RecordingState>("B"));
  step();
  FlxG::state()->openSubState(runtime::make<RecordingSubState>("T").get());
  step();
  unsetenv("VORTA_TRACE_SCREENS");
  runtime::setTraceSink({});
  EXPECT_EQ(lines, Log({"screen: flixel.FlxState", "screen: flixel.FlxSubState"}));
}

TEST_F(GameTest, SubStatesStackAndSwitchingDestroysTheWholeStack) {
  auto a = startRecording("A");
  auto s1 = runtime::make<RecordingSubState>("S1");
  auto s2 = runtime::make<RecordingSubState>("S2");
  a->openSubState(s1.get());
  step();
  s1->openSubState(s2.get());
  EXPECT_EQ(logOf(1), Log({"update S1", "create S2", "update S2", "draw A", "draw S1", "draw S2"}));
  FlxG::switchState(runtime::make<RecordingState>("B"));
  Log log = logOf(1);
  ASSERT_GE(log.size(), 4u);
  // The old state goes first; its sub-states with it, before B exists.
  EXPECT_EQ(Log(log.begin(), log.begin() + 4), Log({"destroy A", "destroy S1", "destroy S2", "create B"}));
  EXPECT_TRUE(s2->isDestroyed());
}

TEST_F(GameTest, SubStateOpenedDuringCreateShowsFromTheFirstFrame) {
  auto a = runtime::make<RecordingState>("A");
  auto sub = runtime::make<RecordingSubState>("S");
  a->onCreate = [&](RecordingState& s) { s.openSubState(sub.get()); };
  start(a);
  EXPECT_EQ(eventLog(), Log({"create A", "create S"}));
  EXPECT_EQ(logOf(1), Log({"update S", "draw A", "draw S"}));
}

TEST_F(GameTest, NoTimerOrTweenCallbackRunsOnAStateThatWasSwitchedAway) {
  auto a = startRecording("A");
  auto target = runtime::make<runtime::Anon>();
  target->setField("x", Dynamic(0.0));
  int timerCalls = 0, tweenCalls = 0;
  flixel::util::FlxTimer* timer = nullptr;
  a->onCreate = nullptr;
  auto t = runtime::make<flixel::util::FlxTimer>();
  t->start(
      0.05, [&](flixel::util::FlxTimer&) { ++timerCalls; }, 0);
  timer = t.get();
  flixel::tweens::TweenOptions options;
  options.onUpdate = Dynamic(runtime::makeFunction([&](runtime::Args) {
    ++tweenCalls;
    EXPECT_FALSE(a->isDestroyed());
    return Dynamic();
  }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("x", Dynamic(100.0));
  auto tween = flixel::tweens::FlxTween::tween(target.get(), Dynamic(values), 10, options);
  step(6);
  EXPECT_GT(timerCalls, 0);
  EXPECT_GT(tweenCalls, 0);
  const int timersBefore = timerCalls, tweensBefore = tweenCalls;
  FlxG::switchState(runtime::make<RecordingState>("B"));
  step(120);
  EXPECT_EQ(timerCalls, timersBefore);
  EXPECT_EQ(tweenCalls, tweensBefore);
  EXPECT_FALSE(timer->active);
  EXPECT_FALSE(tween->active);
  EXPECT_EQ(flixel::util::FlxTimer::globalManager().size(), 0u);
  EXPECT_EQ(flixel::tweens::FlxTween::globalManager().size(), 0u);
}

TEST_F(GameTest, TimersStartedByTheNewStatesCreateKeepRunning) {
  auto b = runtime::make<RecordingState>("B");
  int calls = 0;
  b->onCreate = [&](RecordingState&) {
    runtime::make<flixel::util::FlxTimer>()->start(0.1, [&](flixel::util::FlxTimer&) { ++calls; });
  };
  startRecording("A");
  FlxG::switchState(b);
  step(10);
  EXPECT_EQ(calls, 1);
}

// The pictures of a screen left behind let go of their textures at the switch (cached
// still, they read the same and go to the card again when shown); those the new screen
// shows, loads in its creation, or that hold the only copy of their pixels keep theirs.
TEST_F(GameTest, PicturesOfTheScreenLeftBehindLetGoOfTheirTexturesAtASwitch) {
  namespace fs = std::filesystem;
  using flixel::graphics::FlxGraphic;
  const fs::path dir = fs::temp_directory_path() / ("vorta-switch-textures-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto picture = [&](const std::string& name, uint32_t argb) {
    const uint32_t texel = openfl::render::Pixel::fromARGB(argb);
    const std::vector<uint32_t> pixels = {texel, 0, 0, texel};
    std::string error;
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(openfl::render::PngCodec::encodeFile(path, 2, 2, pixels.data(), error)) << error;
    runtime::Ref<FlxGraphic> g = FlxGraphic::fromAssetKey(path);
    g->persist = true;  // as the game's tracked pictures are
    g->bitmap->texture()->sync();
    return g;
  };
  auto left = picture("left", 0xFF0000FFu), kept = picture("kept", 0xFF00FF00u);
  auto only = FlxGraphic::fromRectangle(2, 2, 0xFFFF0000);
  only->persist = true;
  only->bitmap->disposeImage();  // the texture is all there is of it
  runtime::Ref<FlxGraphic> loaded;
  auto a = runtime::make<RecordingState>("A");
  a->onCreate = [&](RecordingState& s) {
    for (const auto& g : {left, kept, only}) s.add(runtime::make<flixel::FlxSprite>()->loadGraphic(Dynamic(g)));
  };
  start(a);
  step(1);
  auto b = runtime::make<RecordingState>("B");
  b->onCreate = [&](RecordingState& s) {
    s.add(runtime::make<flixel::FlxSprite>()->loadGraphic(Dynamic(kept)));
    loaded = picture("loaded", 0xFFFFFFFFu);  // loaded ahead of its use, shown by no sprite yet
  };
  FlxG::switchState(b);
  step(1);
  EXPECT_FALSE(left->bitmap->holdsTexture());
  EXPECT_EQ(left->bitmap->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_TRUE(kept->bitmap->holdsTexture());
  EXPECT_TRUE(loaded->bitmap->holdsTexture());
  EXPECT_TRUE(only->bitmap->holdsTexture());
  EXPECT_EQ(FlxG::bitmap().get(left->key), left.get());
  // Shown again, it is sent to the card again from its file.
  auto c = runtime::make<RecordingState>("C");
  c->onCreate = [&](RecordingState& s) { s.add(runtime::make<flixel::FlxSprite>()->loadGraphic(Dynamic(left))); };
  FlxG::switchState(c);
  step(1);
  ASSERT_TRUE(left->bitmap->holdsTexture());
  EXPECT_EQ(left->bitmap->texture()->width(), 2);
  for (const auto& g : {left, kept, only, loaded}) FlxG::bitmap().removeByKey(g->key);
  fs::remove_all(dir);
}

TEST_F(GameTest, TimeScaleScalesElapsedAndTimers) {
  startRecording("A");
  FlxG::timeScale = 0.5;
  int calls = 0;
  runtime::make<flixel::util::FlxTimer>()->start(1.0, [&](flixel::util::FlxTimer&) { ++calls; });
  step(60);
  EXPECT_NEAR(FlxG::elapsed, 0.5 / 60, 1e-12);
  EXPECT_EQ(calls, 0);
  step(61);
  EXPECT_EQ(calls, 1);
}

TEST_F(GameTest, RealTimeIsSpentInWholeFixedStepsWithoutASpiral) {
  startRecording("A");
  eventLog().clear();
  // A frame and a half of real time: one update, one draw; the half carries over.
  game->onFrame(1.5 / 60);
  EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "update A"), 1);
  EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "draw A"), 1);
  eventLog().clear();
  game->onFrame(0.5 / 60);
  EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "update A"), 1);
  eventLog().clear();
  game->onFrame(0.25 / 60);
  EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "update A"), 0);
  // A long hitch does not play back seconds of updates.
  eventLog().clear();
  game->onFrame(5.0);
  EXPECT_LE(std::count(eventLog().begin(), eventLog().end(), "update A"), 2);
}

TEST_F(GameTest, WithoutFixedTimestepAnUpdateCoversTheRealTimeUpToTheCap) {
  startRecording("A");
  FlxG::fixedTimestep = false;
  game->onFrame(0.03);
  EXPECT_NEAR(FlxG::elapsed, 0.03, 1e-12);
  game->onFrame(3.0);
  EXPECT_NEAR(FlxG::elapsed, FlxG::maxElapsed, 1e-12);
}

TEST_F(GameTest, LosingFocusPausesTheLoopWhenAutoPauseIsOn) {
  startRecording("A");
  int lost = 0, gained = 0;
  auto l = FlxG::signals->focusLost->add([&](runtime::Args) { ++lost; });
  auto g = FlxG::signals->focusGained->add([&](runtime::Args) { ++gained; });
  push(lime::app::InputEvent::Type::FocusLost);
  EXPECT_EQ(logOf(3), Log());  // neither updated nor drawn
  EXPECT_TRUE(game->paused());
  push(lime::app::InputEvent::Type::FocusGained);
  EXPECT_EQ(logOf(1), Log({"update A", "draw A"}));
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(gained, 1);
  // Switching autoPause off while away lets the game go on at once.
  push(lime::app::InputEvent::Type::FocusLost);
  EXPECT_EQ(logOf(1), Log());
  FlxG::autoPause = false;
  EXPECT_EQ(logOf(1), Log({"update A", "draw A"}));
  FlxG::signals->focusLost->remove(l);
  FlxG::signals->focusGained->remove(g);
}

TEST_F(GameTest, ResizeReachesTheStateAndTheSignal) {
  startRecording("A");
  int width = 0, height = 0;
  auto h = FlxG::signals->gameResized->add([&](runtime::Args a) {
    width = a[0].toInt();
    height = a[1].toInt();
  });
  backend().resizeWindow(800, 600);
  step();
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  FlxG::signals->gameResized->remove(h);
  backend().resizeWindow(1280, 720);
  step();
}

// A game fitted to another stage leaves its area behind it; a fresh launch starts from the
// default one again, so a later camera is not made to the old size.
TEST_F(GameTest, AFreshLaunchFindsTheDefaultGameAreaWhateverTheLastGameHad) {
  game = runtime::Ref<flixel::FlxGame>(new flixel::FlxGame(1280, 1280, [] { return runtime::make<FlxState>(); }));
  ASSERT_EQ(FlxG::height, 1280);
  game->destroy();
  game.reset();
  runtime::Resettables::resetAll();
  EXPECT_EQ(FlxG::width, 1280);
  EXPECT_EQ(FlxG::height, 720);
  EXPECT_EQ(FlxG::worldBounds->height, 740);
}

TEST_F(GameTest, ScriptsSwitchStatesAndReadTheGameThroughFlxG) {
  startRecording("A");
  auto b = runtime::make<RecordingState>("B");
  runtime::testing::callStatic("flixel.FlxG", "switchState", {Dynamic(b)});
  step();
  EXPECT_EQ(runtime::ClassValue::find("flixel.FlxG")->getField("state").asObject(), b.get());
  EXPECT_EQ(runtime::ClassValue::find("flixel.FlxG")->getField("width").toInt(), 1280);
  EXPECT_EQ(runtime::ClassValue::find("flixel.FlxG")->getField("game").asObject(), game.get());
}

TEST_F(GameTest, QuitAfterFramesEndsTheApplicationLoopWithCodeZero) {
  startRecording("A");
  setenv("VORTA_QUIT_AFTER_FRAMES", "5", 1);
  eventLog().clear();
  int code = game->run();
  unsetenv("VORTA_QUIT_AFTER_FRAMES");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "draw A"), 5);
}

}  // namespace

namespace {

// The real platform under a display (Xvfb in ./test.sh): one 1280x720 window, a
// placeholder state run for a second of frames at 60 fps, then a clean close.
TEST(GameWindow, OpensA1280x720WindowRunsThePlaceholderStateAndClosesCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // Its own window comes and goes beside the pixel tests' shared one, which then draws
  // nothing: ctest runs it alone.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  vorta::testing::stopLeakChecksForDisplayLibraries();
  // The headless backend comes back when the test ends, for the tests after it.
  struct PutBack {
    std::unique_ptr<lime::app::Backend> previous;
    ~PutBack() { lime::app::Backend::install(std::move(previous)); }
  } putBack{lime::app::Backend::install(std::make_unique<lime::app::SdlBackend>())};
  auto& backend = lime::app::Backend::instance();
  ASSERT_FALSE(backend.isHeadless());
  auto state = runtime::make<RecordingState>("placeholder");
  auto game = runtime::Ref<flixel::FlxGame>(new flixel::FlxGame(1280, 720, [state] { return state; }));
  // The game's own window, as run() would open it, but beside the screen, so it never
  // covers the windows of pixel tests running at the same time.
  auto app = runtime::make<lime::app::Application>();
  lime::ui::WindowAttributes attributes;
  attributes.x = 1400;
  attributes.y = 0;
  ASSERT_NE(app->createWindow(attributes), nullptr);
  setenv("VORTA_QUIT_AFTER_FRAMES", "60", 1);
  // Other windows on the same display may take the focus; this test is not about that.
  FlxG::autoPause = false;
  eventLog().clear();
  int width = 0, height = 0;
  auto sized = FlxG::signals->postUpdate->add([&](runtime::Args) { backend.windowSize(width, height); });
  const double started = backend.now();
  const int code = game->run();
  const double seconds = backend.now() - started;
  unsetenv("VORTA_QUIT_AFTER_FRAMES");
  FlxG::autoPause = true;
  FlxG::signals->postUpdate->remove(sized);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "draw placeholder"), 60);
  EXPECT_FALSE(backend.hasWindow());
  ::testing::Test::RecordProperty("frames_per_second", std::to_string(60 / seconds));
  game->destroy();
}

}  // namespace
