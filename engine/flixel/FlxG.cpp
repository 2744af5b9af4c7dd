/*
 * Keeps the engine's shared state in statics and passes requests on to the running game. Without a
 * game, the getters that need one return a default or null and the requests do nothing. Platform
 * events are sorted to the keyboard, mouse or gamepads as they come in, while separate calls
 * update those devices, close the mouse's frame and reset them. The overlap test flattens two
 * trees of objects and compares them pair by pair. The registration at the end offers the same
 * statics to scripts.
 */
#include "flixel/FlxG.h"

#include "flixel/FlxGame.h"
#include "flixel/FlxObject.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "openfl/events/KeyboardEvent.h"
#include "lime/app/Backend.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/ClassBuilder.h"

namespace flixel {

namespace {
constexpr int kWidth = 1280, kHeight = 720;  // the game area before a game is made
}  // namespace

FlxG::Hooks FlxG::hooks;
int FlxG::width = kWidth;
int FlxG::height = kHeight;
double FlxG::elapsed = 0;
double FlxG::timeScale = 1;
double FlxG::maxElapsed = 0.1;
bool FlxG::fixedTimestep = true;
bool FlxG::autoPause = true;
runtime::Ref<FlxGame> FlxG::game_;
runtime::Ref<math::FlxRandom> FlxG::random = runtime::make<math::FlxRandom>();
runtime::Ref<system::frontEnds::SignalFrontEnd> FlxG::signals = runtime::make<system::frontEnds::SignalFrontEnd>();
// Built by a function so that the hooks are installed while the static is made, before start-up
// code that follows in this file.
runtime::Ref<system::frontEnds::SoundFrontEnd> FlxG::sound = [] {
  auto front = runtime::make<system::frontEnds::SoundFrontEnd>();
  front->installHooks();
  return front;
}();

// No music or kept sound carries over into a fresh launch, nor the area of the last game
// (a game made for another stage size keeps its own until the next one is made).
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  if (FlxG::sound) FlxG::sound->destroy(true);
  FlxG::width = kWidth;
  FlxG::height = kHeight;
  // Changed in place, so code that already holds this rectangle sees the reset. This function is
  // registered before worldBounds is built further down, so it must not run until the statics are
  // complete.
  FlxG::worldBounds->set(-10, -10, kWidth + 20, kHeight + 20);
});
// Leaves a margin of 10 on each side: x runs from -10 to 1290 and y from -10 to 730.
runtime::Ref<math::FlxRect> FlxG::worldBounds = runtime::make<math::FlxRect>(-10, -10, kWidth + 20, kHeight + 20);
runtime::Ref<input::keyboard::FlxKeyboard> FlxG::keys = runtime::make<input::keyboard::FlxKeyboard>();
runtime::Ref<input::mouse::FlxMouse> FlxG::mouse = runtime::make<input::mouse::FlxMouse>();
runtime::Ref<input::gamepad::FlxGamepadManager> FlxG::gamepads = runtime::make<input::gamepad::FlxGamepadManager>();
runtime::Ref<util::FlxSave> FlxG::save = runtime::make<util::FlxSave>();

FlxGame* FlxG::game() { return game_.get(); }
FlxState* FlxG::state() { return game_ ? game_->state() : nullptr; }

int FlxG::getUpdateFramerate() { return game_ ? game_->getUpdateFramerate() : 60; }
// A rate set while there is no game is dropped, not remembered, and the getter goes on answering
// 60.
void FlxG::setUpdateFramerate(int fps) {
  if (game_) game_->setUpdateFramerate(fps);
}
int FlxG::getDrawFramerate() { return game_ ? game_->getDrawFramerate() : 60; }
void FlxG::setDrawFramerate(int fps) {
  if (game_) game_->setDrawFramerate(fps);
}

bool FlxG::getFullscreen() { return lime::app::Backend::instance().fullscreen(); }
void FlxG::setFullscreen(bool on) { lime::app::Backend::instance().setFullscreen(on); }

// Asks the current state to play its outro and hands over the request for the next state as the
// callback, so the switch is requested when the outro calls back. A null next state is ignored.
void FlxG::switchState(const runtime::Ref<FlxState>& next) {
  if (!game_ || !next) return;
  // A counted reference of its own, copied into the callback with the next state, keeps both alive
  // until the outro is done, even if game_ changes meanwhile.
  runtime::Ref<FlxGame> game = game_;
  FlxState* current = game->state();
  // With no current state there is no outro to wait for.
  if (!current) {
    game->requestState(next);
    return;
  }
  current->startOutro([game, next] { game->requestState(next); });
}

// Goes straight to the game, without the startOutro step that switchState takes.
void FlxG::resetState() {
  if (game_) game_->requestReset();
}

void FlxG::resetGame() {
  if (game_) game_->requestGameReset();
}

namespace {

// Walks groups depth first and lists the objects in them, so nested groups come out as one flat
// list. A group that does not exist hides its whole subtree, and a member that is neither group
// nor object is skipped. An object reached by two paths is listed twice.
void collectObjects(FlxBasic* b, std::vector<runtime::Ref<FlxObject>>& out) {
  if (!b || !b->exists) return;
  if (auto* g = dynamic_cast<group::FlxGroup*>(b)) {
    for (size_t i = 0; i < g->members->items.size(); ++i) collectObjects(g->members->items[i].get(), out);
    return;
  }
  if (auto* o = dynamic_cast<FlxObject*>(b)) out.emplace_back(o);
}

}  // namespace

// Tests each object on the left against each on the right, so the cost grows with the product of
// the two counts. Returns whether at least one pair overlapped and was accepted.
bool FlxG::overlap(FlxBasic* a, FlxBasic* b, const std::function<void(FlxBasic*, FlxBasic*)>& notify,
                   const std::function<bool(FlxBasic*, FlxBasic*)>& process) {
  // Null means the current state on the left, and the left side again on the right. One group
  // tested against itself visits both orders: with p and q overlapping, notify gets (p, q) and
  // then (q, p). With no state either, both lists stay empty and the result is false.
  if (!a) a = state();
  if (!b) b = a;
  // Both lists are filled before the first callback and hold counted references, so callbacks may
  // change the groups or drop objects without upsetting the loops.
  std::vector<runtime::Ref<FlxObject>> left, right;
  collectObjects(a, left);
  collectObjects(b, right);
  bool any = false;
  for (auto& l : left) {
    for (auto& r : right) {
      // Existence is asked again for each pair, because an earlier callback may have ended either
      // object.
      if (l == r || !l->exists || !r->exists || !l->overlaps(r.get())) continue;
      // A false answer from process rejects the pair: it neither counts for the result nor reaches
      // notify.
      if (process && !process(l.get(), r.get())) continue;
      any = true;
      if (notify) notify(l.get(), r.get());
    }
  }
  return any;
}

void FlxG::log(std::string_view message) { runtime::trace(message); }

void FlxG::inputEvent(const lime::app::InputEvent& e) {
  using Type = lime::app::InputEvent::Type;
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp: {
      // The platform's key codes become the engine's (A = 65, LEFT = 37, ...).
      int code = openfl::events::KeyboardEvent::keyCodeFromPlatform(e.code);
      // Zero stands for a key with no engine code, so neither its press nor its release reaches
      // the keyboard.
      if (code == 0) return;
      if (e.type == Type::KeyDown)
        keys->keyDown(code);
      else
        keys->keyUp(code);
      return;
    }
    case Type::TextInput:
      keys->textInput(e.text);
      return;
    case Type::MouseMove:
      mouse->moveTo(e.x, e.y);
      return;
    case Type::MouseDown:
    case Type::MouseUp:
      // The position comes first, so that the button changes where this event happened and not
      // where the last move left the pointer.
      mouse->moveTo(e.x, e.y);
      if (e.type == Type::MouseDown)
        mouse->buttonDown(e.code);
      else
        mouse->buttonUp(e.code);
      return;
    case Type::MouseWheel:
      mouse->wheelMoved(e.y);
      return;
    case Type::GamepadAdded:
    case Type::GamepadRemoved:
    case Type::GamepadButtonDown:
    case Type::GamepadButtonUp:
    case Type::GamepadAxis:
      // The whole event is passed on, as the manager tells the five kinds apart itself.
      gamepads->handleEvent(e);
      return;
    default:
      return;
  }
}

void FlxG::updateInput() {
  keys->update();
  mouse->update();
  gamepads->update();
}

// Only the mouse has a closing step; the keyboard and gamepads have nothing to do here.
void FlxG::endInputFrame() { mouse->endUpdate(); }

void FlxG::resetInput() {
  keys->reset();
  mouse->reset();
  gamepads->reset();
}

// Adds the shared managers by address, so the group works on the same tweens and timers that the
// FlxTween and FlxTimer statics reach.
void FlxG::installPlugins(group::FlxGroup& plugins) {
  plugins.add(&tweens::FlxTween::globalManager());
  plugins.add(&util::FlxTimer::globalManager());
}

}  // namespace flixel

VORTA_REGISTER_STATIC(flixel::FlxG, "flixel.FlxG") {
  using flixel::FlxBasic;
  using flixel::FlxG;
  using runtime::Dynamic;
  // Plain values are bound by address, so scripts and engine code share one variable. The objects
  // go through getters that read the static at each access.
  b.staticField("width", &FlxG::width)
      .staticField("height", &FlxG::height)
      .staticField("elapsed", &FlxG::elapsed)
      .finiteStaticField("timeScale", &FlxG::timeScale)
      .staticField("maxElapsed", &FlxG::maxElapsed)
      .staticField("fixedTimestep", &FlxG::fixedTimestep)
      .staticField("autoPause", &FlxG::autoPause)
      .staticProp("game", [] { return Dynamic(static_cast<runtime::Object*>(FlxG::game())); })
      .staticProp("state", [] { return Dynamic(static_cast<runtime::Object*>(FlxG::state())); })
      .staticProp("updateFramerate", &FlxG::getUpdateFramerate, &FlxG::setUpdateFramerate)
      .staticProp("drawFramerate", &FlxG::getDrawFramerate, &FlxG::setDrawFramerate)
      .staticProp("fullscreen", &FlxG::getFullscreen, &FlxG::setFullscreen)
      .staticProp("random", [] { return FlxG::random; })
      .staticProp("signals", [] { return FlxG::signals; })
      .staticProp("sound", [] { return FlxG::sound; })
      .staticProp("worldBounds", [] { return FlxG::worldBounds; })
      .staticProp("keys", [] { return FlxG::keys; })
      .staticProp("mouse", [] { return FlxG::mouse; })
      .staticProp("gamepads", [] { return FlxG::gamepads; })
      .staticProp("save", [] { return FlxG::save; })
      .staticProp("plugins", [] { return FlxG::game() ? Dynamic(FlxG::game()->plugins) : Dynamic(); })
      .staticMethod("switchState", [](flixel::FlxState* s) { FlxG::switchState(runtime::Ref<flixel::FlxState>(s)); })
      .staticMethod("resetState", &FlxG::resetState)
      .staticMethod("resetGame", &FlxG::resetGame)
      .staticMethod(
          "overlap",
          [](FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const Dynamic& notify, const Dynamic& process) {
            // Left empty when the script passes null, which makes overlap skip that callback.
            // Otherwise the wrappers hold their own copy of the script value.
            std::function<void(FlxBasic*, FlxBasic*)> n;
            std::function<bool(FlxBasic*, FlxBasic*)> p;
            if (!notify.isNull())
              n = [notify](FlxBasic* x, FlxBasic* y) { runtime::invoke(notify, Dynamic(x), Dynamic(y)); };
            if (!process.isNull())
              p = [process](FlxBasic* x, FlxBasic* y) {
                // The script may return a value of any type; its truthiness decides whether the
                // pair counts.
                return runtime::invoke(process, Dynamic(x), Dynamic(y)).truthy();
              };
            return FlxG::overlap(objectOrGroup1, objectOrGroup2, n, p);
          },
          runtime::arg("objectOrGroup1") = nullptr, runtime::arg("objectOrGroup2") = nullptr,
          runtime::arg("notifyCallback") = nullptr, runtime::arg("processCallback") = nullptr);
}
