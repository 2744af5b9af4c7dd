#pragma once
// Engine tests on the headless backend: a game whose states record what happens to them
// in one shared log, frames stepped at a fixed elapsed, and platform events pushed the
// way the real backend delivers them (SDL key codes, SDL controller numbers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSubState.h"
#include "lime/app/Backend.h"
#include "lime/app/HeadlessBackend.h"
#include "runtime/ClassBuilder.h"

namespace flixel::testing {

// Lines like "create A", "update A", "draw A", "destroy A", in order.
inline std::vector<std::string>& eventLog() {
  static std::vector<std::string> log;
  return log;
}

template <class Base>
class Recorder : public Base {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void create() override {
    eventLog().push_back("create " + name_);
    if (onCreate) onCreate(*this);
  }
  void update(double elapsed) override {
    eventLog().push_back("update " + name_);
    Base::update(elapsed);
    if (onUpdate) onUpdate(*this);
  }
  void draw() override {
    eventLog().push_back("draw " + name_);
    Base::draw();
  }
  void destroy() override {
    if (!this->isDestroyed()) eventLog().push_back("destroy " + name_);
    Base::destroy();
  }
  const std::string& name() const { return name_; }

  std::function<void(Recorder&)> onCreate;
  std::function<void(Recorder&)> onUpdate;

 private:
  std::string name_;
};

using RecordingState = Recorder<FlxState>;
using RecordingSubState = Recorder<FlxSubState>;

class HeadlessGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lime::app::Backend::instance().isHeadless()) << "run with VORTA_BACKEND=headless";
    // Key stamps and held keys of an earlier test must not reach this one.
    backend().restart();
    FlxG::resetInput();
    eventLog().clear();
    defaultClock();
  }
  void TearDown() override {
    if (game) game->destroy();
    game.reset();
    eventLog().clear();
    FlxG::resetInput();  // a key or button this test left held is no press in the next
    defaultClock();      // tests built on no fixture of this kind run on the same clock
  }
  static void defaultClock() {
    FlxG::timeScale = 1;
    FlxG::fixedTimestep = true;
    FlxG::autoPause = true;
  }

  // A game whose first state is the one given (created before this returns).
  void start(const runtime::Ref<FlxState>& first) {
    game = runtime::Ref<FlxGame>(new FlxGame(1280, 720, [first] { return first; }));
  }
  runtime::Ref<RecordingState> startRecording(const std::string& name = "A") {
    auto state = runtime::make<RecordingState>(name);
    start(state);
    return state;
  }

  static lime::app::HeadlessBackend& backend() {
    return static_cast<lime::app::HeadlessBackend&>(lime::app::Backend::instance());
  }
  static void push(lime::app::InputEvent::Type type, int code = 0, int device = 0, double x = 0, double y = 0) {
    lime::app::InputEvent e;
    e.type = type;
    e.code = code;
    e.device = device;
    e.x = x;
    e.y = y;
    backend().push(e);
  }
  static void keyDown(int sdlKey) { push(lime::app::InputEvent::Type::KeyDown, sdlKey); }
  static void keyUp(int sdlKey) { push(lime::app::InputEvent::Type::KeyUp, sdlKey); }
  void step(int frames = 1) { game->step(frames); }
  // Clears the log, then steps.
  std::vector<std::string> logOf(int frames) {
    eventLog().clear();
    step(frames);
    return eventLog();
  }

  runtime::Ref<FlxGame> game;
};

}  // namespace flixel::testing
