/*
 * Turns platform input and frame ticks into display list events, then gathers the tree into one
 * quad batch for the renderer. A key, focus or resize event enters through handleInput, which
 * updates the stage's own state and dispatches an event built on the spot. enterFrame and render
 * are separate steps that share no data of their own here, so the caller decides their order. The
 * modifier flags live on the stage because a platform key event is read here only for its code,
 * type and time.
 */
#include "openfl/display/Stage.h"

#include "lime/app/Backend.h"
#include "openfl/events/KeyboardEvent.h"
#include "openfl/render/RenderContext.h"
#include "runtime/ClassBuilder.h"

namespace openfl::display {

using lime::app::InputEvent;

Stage::Stage() {
  // The root is its own stage, so code that compares an object's stage with this one also works
  // when that object is the root.
  stage_ = this;
  auto& backend = lime::app::Backend::instance();
  // Without a window the header's default size stays in place.
  if (backend.hasWindow()) backend.windowSize(stageWidth, stageHeight);
}

Stage* Stage::current() {
  // Built on the first call and held by this static reference, so the returned pointer needs no
  // owner at the call site.
  static runtime::Ref<Stage> stage = runtime::make<Stage>();
  return stage.get();
}

void Stage::handleInput(const InputEvent& e) {
  // Listeners run script code that may drop other references to the stage; this one keeps it alive
  // until the switch is done.
  runtime::Ref<Stage> keep(this);
  switch (e.type) {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
      sendKey(e);
      break;
    case InputEvent::Type::Resized: {
      // The size is stored before the dispatch so that RESIZE listeners already read the new
      // values.
      stageWidth = static_cast<int>(e.x);
      stageHeight = static_cast<int>(e.y);
      auto ev = runtime::make<events::Event>(events::Event::RESIZE);
      dispatchEvent(ev.get());
      break;
    }
    case InputEvent::Type::FocusGained:
    case InputEvent::Type::FocusLost: {
      auto ev = runtime::make<events::Event>(e.type == InputEvent::Type::FocusGained ? events::Event::ACTIVATE
                                                                                     : events::Event::DEACTIVATE);
      dispatchEvent(ev.get());
      shift_ = ctrl_ = alt_ = false;  // releases may happen while another window has focus
      break;
    }
    default:
      break;
  }
}

void Stage::sendKey(const InputEvent& e) {
  using events::KeyboardEvent;
  const bool down = e.type == InputEvent::Type::KeyDown;
  int code = KeyboardEvent::keyCodeFromPlatform(e.code);
  // The flags change before the event is built, so pressing Shift reports shiftKey true and
  // releasing it reports false.
  if (code == 16) shift_ = down;
  if (code == 17) ctrl_ = down;
  if (code == 18) alt_ = down;
  auto ev = runtime::make<KeyboardEvent>(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false,
                                         KeyboardEvent::charCodeFromPlatform(e.code), code,
                                         KeyboardEvent::locationFromPlatform(e.code), ctrl_, alt_, shift_);
  ev->timestamp = e.time;
  // A focused object no longer on the stage does not take keys.
  if (focus_ && focus_->stage() == this)
    focus_->dispatchEvent(ev.get());
  else
    dispatchEvent(ev.get());
}

void Stage::enterFrame(int deltaTime) {
  runtime::Ref<Stage> keep(this);
  __enterFrame(deltaTime);
  // The stage's own listeners run first, through the base class's plain dispatch, and the event is
  // only allocated when someone listens. The tree below follows in enterFrameTree.
  if (hasEventListener(events::Event::ENTER_FRAME)) {
    auto e = runtime::make<events::Event>(events::Event::ENTER_FRAME);
    EventDispatcher::dispatchEvent(e.get());
  }
  enterFrameTree(deltaTime);
}

void Stage::render() {
  // The batch is a member that is refilled on each call, so quads left from the last frame must go
  // first.
  batch_.clear();
  geom::Matrix identity;
  renderTo(batch_, identity, 1);
  if (batch_.empty()) return;
  auto& ctx = render::RenderContext::instance();
  // Stage pixels are window pixels; the drawable may be denser (high-density screens).
  geom::Matrix toScreen;
  // A 1280x720 stage on a 2560x1440 drawable gets a scale of 2 by 2. The checks avoid dividing by
  // zero, and the matrix stays an identity when they fail.
  if (stageWidth > 0 && stageHeight > 0 && ctx.frameWidth() > 0)
    toScreen.scale(static_cast<double>(ctx.frameWidth()) / stageWidth,
                   static_cast<double>(ctx.frameHeight()) / stageHeight);
  ctx.draw(batch_, toScreen, nullptr, nullptr);
}

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::Stage, "openfl.display.Stage", openfl::display::DisplayObjectContainer) {
  using openfl::display::InteractiveObject;
  using openfl::display::Stage;
  // Scripts can read the size but not set it; it follows the window through handleInput.
  b.readonly("stageWidth", &Stage::stageWidth)
      .readonly("stageHeight", &Stage::stageHeight)
      .field("align", &Stage::align)
      .field("scaleMode", &Stage::scaleMode)
      .field("quality", &Stage::quality)
      .field("color", &Stage::color)
      .field("frameRate", &Stage::frameRate)
      .prop(
          "focus", [](Stage& s) { return runtime::Dynamic(static_cast<runtime::Object*>(s.getFocus())); },
          [](Stage& s, InteractiveObject* o) { s.setFocus(o); });
}
