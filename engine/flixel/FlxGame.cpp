#include "flixel/FlxGame.h"

#include <malloc.h>
#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "lime/app/Application.h"
#include "lime/app/Backend.h"
#include "openfl/Lib.h"
#include "openfl/net/FileReference.h"
#include "openfl/render/RenderContext.h"
#include "runtime/Trace.h"
#include "runtime/ClassBuilder.h"

namespace flixel {

using lime::app::Application;
using lime::app::Backend;
using lime::app::InputEvent;

namespace {
constexpr int kSecondsBetweenTrims = 1;
}  // namespace

FlxGame::FlxGame(int width, int height, StateFactory initialState, int updateFramerate, int drawFramerate,
                 bool skipSplash, bool startFullscreen)
    : initialState_(std::move(initialState)) {
  // FlxG keeps the running game; taking that reference first keeps this object alive
  // while the first state's create runs (scripts may take and drop references to it).
  if (FlxG::game_) FlxG::game_->destroy();
  FlxG::game_ = runtime::Ref<FlxGame>(this);
  FlxG::width = width > 0 ? width : 1280;
  FlxG::height = height > 0 ? height : 720;
  FlxG::worldBounds->set(-10, -10, FlxG::width + 20, FlxG::height + 20);
  setDrawFramerate(drawFramerate);
  setUpdateFramerate(updateFramerate);
  FlxG::installPlugins(*plugins);
  if (startFullscreen) FlxG::setFullscreen(true);
  // The first state is made and created now, so start-up code after this line sees it.
  requested_ = initialState_ ? initialState_() : runtime::make<FlxState>();
  if (!requested_) requested_ = runtime::make<FlxState>();
  switchState();
}

FlxGame::~FlxGame() { destroy(); }

void FlxGame::destroy() {
  underlay_.drop();
  if (state_) {
    runtime::Ref<FlxState> old = std::move(state_);
    old->destroy();
  }
  requested_.reset();
  plugins->destroy();
  if (FlxG::game_.get() == this) {
    runtime::Ref<FlxGame> self = std::move(FlxG::game_);
    FlxG::game_.reset();
  }
}

int FlxGame::run() {
  Application* app = Application::current();
  runtime::Ref<Application> owned;
  if (!app) {
    owned = runtime::make<Application>();
    app = owned.get();
  }
  if (!app->window()) {
    lime::ui::WindowAttributes attributes;
    attributes.width = FlxG::width;
    attributes.height = FlxG::height;
    if (!app->createWindow(attributes)) return 1;
  }
  app->setFrameRate(drawFramerate_);
  app->setModule(this);
  runtime::Ref<FlxGame> keep(this);
  int code = app->exec();
  app->setModule(nullptr);
  util::FlxSave::flushAll();
  // GL objects are deleted while their context still exists; anything freed later
  // (caches at exit) sees GL gone and skips it. Then the window closes.
  openfl::render::RenderContext::install(nullptr);
  if (auto* window = app->window()) window->close();
  return code;
}

void FlxGame::step(int frames) {
  runtime::Ref<FlxGame> keep(this);
  std::vector<InputEvent> events;
  for (int i = 0; i < frames; ++i) {
    events.clear();
    Backend::instance().pollEvents(events);
    for (const auto& e : events) onEvent(e);
    // The same frame the application loop runs, given exactly one update's time.
    onFrame(1.0 / updateFramerate_);
  }
}

void FlxGame::onEvent(const InputEvent& e) {
  openfl::Lib::stage()->handleInput(e);  // the display list hears every event too
  switch (e.type) {
    case InputEvent::Type::FocusGained:
      handleFocus(true);
      break;
    case InputEvent::Type::FocusLost:
      handleFocus(false);
      break;
    case InputEvent::Type::Resized: {
      underlay_.drop();
      int w = static_cast<int>(e.x), h = static_cast<int>(e.y);
      if (FlxG::hooks.resized) FlxG::hooks.resized(w, h);
      if (state_) state_->onResize(w, h);
      FlxG::signals->gameResized->emit(w, h);
      break;
    }
    default:
      FlxG::inputEvent(e);
      break;
  }
}

void FlxGame::handleFocus(bool gained) {
  if (auto* app = Application::current())
    if (auto* win = app->window()) win->setFocused(gained);
  focusLost_ = !gained;
  if (gained) {
    resumeSoundIfPaused();
    accumulator_ = 0;  // the time spent away is not played back
    if (auto* app = Application::current()) app->setFrameRate(drawFramerate_);
    FlxG::signals->focusGained->dispatch();
    if (state_) state_->onFocus();
    return;
  }
  if (FlxG::autoPause && !soundPaused_) {
    soundPaused_ = true;
    if (FlxG::hooks.pauseSound) FlxG::hooks.pauseSound();
  }
  if (auto* app = Application::current()) app->setFrameRate(std::max(1, focusLostFramerate));
  FlxG::signals->focusLost->dispatch();
  if (state_) state_->onFocusLost();
  FlxG::resetInput();
}

bool FlxGame::paused() const { return focusLost_ && FlxG::autoPause; }

void FlxGame::resumeSoundIfPaused() {
  if (!soundPaused_) return;
  soundPaused_ = false;
  if (FlxG::hooks.resumeSound) FlxG::hooks.resumeSound();
}

void FlxGame::onFrame(double seconds) {
  runtime::Ref<FlxGame> keep(this);
  ++frames_;
  runtime::deliverTraces();  // lines of worker threads, on this thread
  if (paused()) {
    // A file dialog of the desktop took the focus; its answer is taken even so.
    openfl::net::FileReference::deliverAnswers();
    return;
  }
  // autoPause switched off while away: the game and its sounds go on at once.
  resumeSoundIfPaused();
  if (seconds < 0) seconds = 0;
  if (FlxG::fixedTimestep) {
    const double stepSeconds = 1.0 / updateFramerate_;
    // At most a few steps of catching up, so a long hitch does not freeze the game in
    // a spiral of updates.
    const double maxAccumulation = std::max(stepSeconds, 2.0 / drawFramerate_ - 0.001);
    accumulator_ = std::min(accumulator_ + seconds, maxAccumulation);
    while (accumulator_ >= stepSeconds) {
      // Taken first: a state switch inside the tick starts the new state's time afresh.
      accumulator_ -= stepSeconds;
      tick(stepSeconds);
    }
  } else {
    tick(std::min(seconds, FlxG::maxElapsed));
  }
  openfl::Lib::stage()->enterFrame(static_cast<int>(seconds * 1000));
  draw();
  // Once a second the heap's free pages go back to the system: the pop-ups and the
  // driver's per-frame buffers of a long song leave freed pages behind that would
  // otherwise stay resident, so the game's memory would grow with the song's length.
  // Giving them back takes a millisecond or two.
  if (frames_ % (kSecondsBetweenTrims * std::max(drawFramerate_, 1)) == 0) malloc_trim(0);
}

void FlxGame::tick(double elapsed) {
  if (gameResetRequested_) {
    gameResetRequested_ = false;
    FlxG::signals->preGameReset->dispatch();
    requested_ = initialState_ ? initialState_() : runtime::make<FlxState>();
    switchState();
    FlxG::signals->postGameReset->dispatch();
  } else if (resetRequested_) {
    resetRequested_ = false;
    const auto* info = state_ ? state_->classInfo() : nullptr;
    runtime::Dynamic fresh = info && info->canCreate() ? info->create({}) : runtime::Dynamic();
    if (auto* s = fresh.as<FlxState>())
      requested_ = runtime::Ref<FlxState>(s);
    else
      runtime::trace("the current state cannot be made again by its class");
  }
  if (requested_) switchState();
  if (!state_) return;
  update(elapsed);
}

void FlxGame::update(double elapsed) {
  FlxG::elapsed = elapsed * FlxG::timeScale;
  totalSeconds_ += FlxG::elapsed;
  FlxG::signals->preUpdate->dispatch();
  FlxG::updateInput();
  if (FlxG::hooks.updateSound) FlxG::hooks.updateSound(FlxG::elapsed);
  plugins->update(FlxG::elapsed);
  runtime::Ref<FlxState> current = state_;
  if (current->active && current->exists) current->tryUpdate(FlxG::elapsed);
  if (FlxG::hooks.updateCameras) FlxG::hooks.updateCameras(FlxG::elapsed);
  FlxG::signals->postUpdate->dispatch();
  FlxG::endInputFrame();
}

void FlxGame::draw() {
  if (!state_ || !state_->visible || !state_->exists) return;
  FlxG::signals->preDraw->dispatch();
  runtime::Ref<FlxState> current = state_;
  if (!underlay_.draw(*current, *plugins)) {
    if (FlxG::hooks.beginDraw) FlxG::hooks.beginDraw();
    plugins->draw();
    current->draw();
    if (FlxG::hooks.endDraw) FlxG::hooks.endDraw();
  }
  openfl::Lib::stage()->render();  // the display list goes over the cameras
  FlxG::signals->postDraw->dispatch();
}

void FlxGame::switchState() {
  if (!requested_) return;
  // Everything tied to the old state ends here: the tween and timer managers clear
  // themselves on preStateSwitch, sounds and cameras reset, input starts clean.
  FlxG::signals->preStateSwitch->dispatch();
  cancelStateTimers();
  FlxG::resetInput();
  if (FlxG::hooks.stateSwitchSound) FlxG::hooks.stateSwitchSound();
  if (FlxG::hooks.resetCameras) FlxG::hooks.resetCameras();
  underlay_.drop();
  if (state_) {
    runtime::Ref<FlxState> old = state_;
    old->destroy();
    // Whatever the old state's destroy started dies with it too.
    cancelStateTimers();
  }
  FlxG::bitmap().noteIdleGraphics();
  // Taken only now: a request made while the old state was being destroyed (an exit
  // transition asking once more) names the state that is installed.
  runtime::Ref<FlxState> next = std::move(requested_);
  requested_.reset();
  state_ = next;
  accumulator_ = 0;
  if (!started_) FlxG::signals->preGameStart->dispatch();
  FlxG::signals->preStateCreate->emit(runtime::Dynamic(next));
  next->traceOpening();
  next->create();
  if (!started_) {
    started_ = true;
    FlxG::signals->postGameStart->dispatch();
  }
  FlxG::signals->postStateSwitch->dispatch();
  FlxG::bitmap().releaseIdleTextures();
  // A sub-state opened during create shows from the first frame.
  if (state_ == next && next->hasPendingSubStateReset()) {
    next->resetSubState();
  }
}

void FlxGame::cancelStateTimers() {
  tweens::FlxTween::globalManager().clear();
  util::FlxTimer::globalManager().clear();
  plugins->forEach([](FlxBasic* b) {
    if (auto* tweens = dynamic_cast<tweens::FlxTweenManager*>(b)) tweens->clear();
    if (auto* timers = dynamic_cast<util::FlxTimerManager*>(b)) timers->clear();
  });
}

void FlxGame::setUpdateFramerate(int fps) {
  if (fps < 1) fps = 1;
  updateFramerate_ = fps;
  if (updateFramerate_ < drawFramerate_) runtime::trace("the update frame rate is lower than the draw frame rate");
}

void FlxGame::setDrawFramerate(int fps) {
  if (fps < 1) fps = 1;
  drawFramerate_ = fps;
  if (auto* app = Application::current()) app->setFrameRate(fps);
}

}  // namespace flixel

VORTA_REGISTER(flixel::FlxGame, "flixel.FlxGame", runtime::Object) {
  using flixel::FlxGame;
  using flixel::FlxState;
  using runtime::arg;
  b.ctor(
       [](int width, int height, const runtime::Dynamic& initialState, int updateFramerate, int drawFramerate,
          bool skipSplash, bool startFullscreen) {
         FlxGame::StateFactory factory;
         if (initialState.as<runtime::Function>())
           factory = [initialState] { return runtime::Ref<FlxState>(runtime::invoke(initialState).as<FlxState>()); };
         return new FlxGame(width, height, factory, updateFramerate, drawFramerate, skipSplash, startFullscreen);
       },
       arg("gameWidth") = 0, arg("gameHeight") = 0, arg("initialState") = nullptr, arg("updateFramerate") = 60,
       arg("drawFramerate") = 60, arg("skipSplash") = true, arg("startFullscreen") = false)
      .prop("ticks", &FlxGame::ticks)
      .prop("paused", &FlxGame::paused)
      .field("focusLostFramerate", &FlxGame::focusLostFramerate)
      .readonly("plugins", &FlxGame::plugins)
      .method("step", &FlxGame::step)
      .method("destroy", &FlxGame::destroy);
}
