/*
 * Computes an object's size and matrix and sends events along its chain of parents. Sizes come
 * from the virtual contentWidth and contentHeight, so a subclass that overrides those two gets
 * working size setters. Listeners run inside setStage and dispatchEvent and may drop the last
 * outside reference, so both methods hold references of their own until they return.
 */
#include "openfl/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "openfl/display/DisplayObjectContainer.h"
#include "openfl/display/Stage.h"
#include "runtime/ClassBuilder.h"

namespace openfl::display {

DisplayObject::~DisplayObject() = default;

// An object without content keeps its scale, since there is nothing to divide by. Content 50 wide
// set to 100 gives scaleX 2.
void DisplayObject::setWidth(double w) {
  double c = contentWidth();
  if (c > 0) scaleX = w / c;
}

void DisplayObject::setHeight(double h) {
  double c = contentHeight();
  if (c > 0) scaleY = h / c;
}

// The order matters: scaling and turning happen about the object's own origin, and x and y are
// added last, so neither changes them. With scaleX 2, rotation 90 and x 10, the point (1, 0) goes
// to (2, 0), then (0, 2), then (10, 2).
void DisplayObject::localMatrix(geom::Matrix& out) const {
  out.identity();
  out.scale(scaleX, scaleY);
  if (rotation != 0) out.rotate(rotation * std::numbers::pi / 180.0);
  out.translate(x, y);
}

void DisplayObject::setStage(Stage* stage) {
  // Without this check a repeated call would send both stage events again.
  if (stage_ == stage) return;
  runtime::Ref<DisplayObject> keep(this);
  if (stage_) {
    auto e = runtime::make<events::Event>(events::Event::REMOVED_FROM_STAGE);
    // Cleared before the event goes out, so listeners already see the object as off the stage.
    stage_ = nullptr;
    // The base version is named on purpose: it skips the walk over the ancestors below, so stage
    // events reach only this object's own listeners.
    EventDispatcher::dispatchEvent(e.get());
  }
  stage_ = stage;
  if (stage_) {
    auto e = runtime::make<events::Event>(events::Event::ADDED_TO_STAGE);
    EventDispatcher::dispatchEvent(e.get());
  }
}

bool DisplayObject::dispatchEvent(events::Event* event) {
  if (!event) return false;
  runtime::Ref<events::Event> keep(event);
  runtime::Ref<DisplayObject> self(this);
  std::vector<runtime::Ref<DisplayObject>> chain;  // ancestors, nearest first
  // The path is fixed before the first listener runs. Moving an object during the dispatch does
  // not change who hears the event, and the references keep the ancestors alive.
  for (DisplayObjectContainer* p = parent_; p; p = p->parent_) chain.emplace_back(p);
  event->target = runtime::Ref<runtime::Object>(this);
  event->eventPhase = events::Event::CAPTURING_PHASE;
  // Read backwards, the chain runs from the outermost ancestor down to the direct parent.
  for (auto it = chain.rbegin(); it != chain.rend() && !event->stopped; ++it) (*it)->invokeListeners(*event, true);
  if (!event->stopped) {
    event->eventPhase = events::Event::AT_TARGET;
    invokeListeners(*event, false);
  }
  if (event->bubbles) {
    event->eventPhase = events::Event::BUBBLING_PHASE;
    for (auto& p : chain) {
      if (event->stopped) break;
      p->invokeListeners(*event, false);
    }
  }
  return !event->defaultPrevented;
}

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::DisplayObject, "openfl.display.DisplayObject", openfl::events::EventDispatcher) {
  using openfl::display::DisplayObject;
  using runtime::Dynamic;
  // Parent and stage get no setter, as they change only when a container adds or removes the
  // object.
  b.field("x", &DisplayObject::x)
      .field("y", &DisplayObject::y)
      .field("scaleX", &DisplayObject::scaleX)
      .field("scaleY", &DisplayObject::scaleY)
      .field("rotation", &DisplayObject::rotation)
      .field("alpha", &DisplayObject::alpha)
      .field("visible", &DisplayObject::visible)
      .field("name", &DisplayObject::name)
      .field("__cacheBitmap", &DisplayObject::__cacheBitmap)
      .field("__cacheBitmapData", &DisplayObject::__cacheBitmapData)
      .prop("width", &DisplayObject::getWidth, &DisplayObject::setWidth)
      .prop("height", &DisplayObject::getHeight, &DisplayObject::setHeight)
      .prop("parent", [](DisplayObject& d) { return Dynamic(static_cast<runtime::Object*>(d.parent())); })
      .prop("stage", [](DisplayObject& d) { return Dynamic(static_cast<runtime::Object*>(d.stage())); })
      .method("__enterFrame", [](DisplayObject& d, int ms) { d.__enterFrame(ms); });
}
