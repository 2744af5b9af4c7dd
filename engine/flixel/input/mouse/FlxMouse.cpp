/*
 * Tracks the pointer, three buttons and the wheel, and converts positions from window pixels to
 * game pixels and on to a camera's world. Platform events write the position at once and collect
 * wheel steps; update() turns them into the values of one frame, and endUpdate() stores the
 * position that the next frame's motion is measured from. World positions are computed on request
 * from the camera's current fields, so they follow a moving camera even when the pointer rests.
 * Overlap tests build on them and correct for each object's scroll factor.
 */
#include "flixel/input/mouse/FlxMouse.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "lime/app/Backend.h"
#include "runtime/ClassBuilder.h"

namespace flixel::input::mouse {

using runtime::Dynamic;

namespace {

// The game area is scaled to fit the window, centred (letterboxed), so window pixels
// map to game pixels through one scale and an offset.
void windowToGame(double wx, double wy, double& gx, double& gy) {
  int ww = 0, wh = 0;
  lime::app::Backend::instance().windowSize(ww, wh);
  // With no usable size the scale would be zero or a division by zero, so the position passes
  // through unscaled.
  if (ww <= 0 || wh <= 0 || FlxG::width <= 0 || FlxG::height <= 0) {
    gx = wx;
    gy = wy;
    return;
  }
  // The smaller ratio makes the whole game fit. A 1280x720 game in a 1920x720 window has ratios
  // 1.5 and 1, so the scale is 1 and offX is (1920 - 1280) / 2 = 320; window x 320 is then game x
  // 0. Positions on the bars come out negative or beyond the game size.
  double scale = std::min(double(ww) / FlxG::width, double(wh) / FlxG::height);
  double offX = (ww - FlxG::width * scale) / 2, offY = (wh - FlxG::height * scale) / 2;
  gx = (wx - offX) / scale;
  gy = (wy - offY) / scale;
}

// An explicit camera wins, otherwise the first default camera. The result is null when there is no
// hook or its list is empty, and callers must handle that.
runtime::Object* cameraOr(runtime::Object* camera) {
  if (camera) return camera;
  auto list = FlxG::hooks.defaultCameras ? FlxG::hooks.defaultCameras() : runtime::Ref<runtime::ArrayBase>();
  return list && list->length() > 0 ? list->at(0).asObject() : nullptr;
}

// Reads a camera field by name, so any object with fitting fields can serve as a camera; a missing
// or non-numeric value gives the fallback.
double number(runtime::Object* o, std::string_view name, double fallback) {
  Dynamic v = o->getField(name);
  return v.isNumber() ? v.toFloat() : fallback;
}

}  // namespace

// Converted when the event arrives, with the window size of that moment; a later resize changes
// nothing until the next move. Not gated by enabled.
void FlxMouse::moveTo(double wx, double wy) { windowToGame(wx, wy, screenX_, screenY_); }

void FlxMouse::buttonDown(int button) {
  if (enabled && button >= 0 && button < 3) buttons_[button].press();
}

// Works while disabled too, so a button let go in that time does not stay held.
void FlxMouse::buttonUp(int button) {
  if (button >= 0 && button < 3) buttons_[button].release();
}

void FlxMouse::wheelMoved(double steps) {
  // Adds up, because several wheel events can arrive between two updates: two events of one step
  // each give wheel 2.
  if (enabled) wheelPending_ += steps;
}

void FlxMouse::update() {
  ++updates_;
  for (auto& b : buttons_) b.update();
  wheel = static_cast<int>(wheelPending_);
  wheelPending_ = 0;
  // Compares with the position saved by endUpdate(), so motion reads true for one update only if
  // that call follows each time.
  moved_ = screenX_ != lastX_ || screenY_ != lastY_;
}

void FlxMouse::endUpdate() {
  lastX_ = screenX_;
  lastY_ = screenY_;
}

// Clears buttons and wheel but keeps the position, since the pointer is still where it was.
void FlxMouse::reset() {
  for (auto& b : buttons_) b.reset();
  wheel = 0;
  wheelPending_ = 0;
}

// One formula for both axes; vertical selects the y fields. Without any camera the screen position
// is the world position.
double FlxMouse::worldAxis(runtime::Object* camera, bool vertical) const {
  double screen = vertical ? screenY_ : screenX_;
  runtime::Object* cam = cameraOr(camera);
  if (!cam) return screen;
  double pos = number(cam, vertical ? "y" : "x", 0);
  double size = number(cam, vertical ? "height" : "width", vertical ? FlxG::height : FlxG::width);
  double zoom = number(cam, "zoom", 1);
  // Zoom is a divisor below, so zero is treated as no zoom.
  if (zoom == 0) zoom = 1;
  double scroll = 0;
  Dynamic s = cam->getField("scroll");
  if (s.isObject()) scroll = s.get(vertical ? "y" : "x").toFloat();
  // A zoomed camera shows its middle part: the margin it cuts off on each side.
  double margin = 0.5 * size * (zoom - 1) / zoom;
  // At zoom 2, a 1280 wide camera at 0 without scroll cuts off 0.5 * 1280 * 1 / 2 = 320 on each
  // side. Screen x 640 gives 320 + 640 / 2 = 640, so the centre stays the centre.
  return scroll + margin + (screen - pos) / zoom;
}

double FlxMouse::worldX(runtime::Object* camera) const { return worldAxis(camera, false); }
double FlxMouse::worldY(runtime::Object* camera) const { return worldAxis(camera, true); }

// Groups are searched recursively and stop at the first hit; members that are null or do not exist
// are skipped. Anything that is neither a group nor an FlxObject never overlaps.
bool FlxMouse::overlaps(FlxBasic* basic, runtime::Object* camera) const {
  if (!basic) return false;
  if (auto* group = dynamic_cast<group::FlxGroup*>(basic)) {
    for (size_t i = 0; i < group->members->items.size(); ++i) {
      // Holds a reference to the member while it is tested.
      runtime::Ref<FlxBasic> m = group->members->items[i];
      if (m && m->exists && overlaps(m.get(), camera)) return true;
    }
    return false;
  }
  auto* o = dynamic_cast<FlxObject*>(basic);
  if (!o) return false;
  runtime::Object* cam = cameraOr(camera);
  // Compare in the object's own scroll space: scroll counts by its scroll factor.
  double px = worldX(cam), py = worldY(cam);
  // The world position contains the full scroll, so the share the object does not follow is taken
  // out. With scroll 100 and world x 740, a factor of 1 keeps 740, while a factor of 0 gives 640,
  // the plain screen position.
  if (cam) {
    Dynamic s = cam->getField("scroll");
    if (s.isObject()) {
      px -= s.get("x").toFloat() * (1 - o->scrollFactor->x);
      py -= s.get("y").toFloat() * (1 - o->scrollFactor->y);
    }
  }
  return o->overlapsPoint(px, py);
}

void FlxMouse::setVisible(bool visible) {
  visible_ = visible;
  lime::app::Backend::instance().setCursorVisible(visible);
}

}  // namespace flixel::input::mouse

VORTA_REGISTER(flixel::input::mouse::FlxMouse, "flixel.input.mouse.FlxMouse", runtime::Object) {
  using flixel::input::mouse::FlxMouse;
  b.prop("x", [](FlxMouse& m) { return m.worldX(); })
      .prop("y", [](FlxMouse& m) { return m.worldY(); })
      .prop("screenX", &FlxMouse::getScreenX)
      .prop("screenY", &FlxMouse::getScreenY)
      .prop("viewX", &FlxMouse::getScreenX)
      .prop("viewY", &FlxMouse::getScreenY)
      .prop("justMoved", &FlxMouse::justMoved)
      .prop("pressed", [](FlxMouse& m) { return m.left().pressed(); })
      .prop("justPressed", [](FlxMouse& m) { return m.left().justPressed(); })
      .prop("justReleased", [](FlxMouse& m) { return m.left().justReleased(); })
      .prop("pressedMiddle", [](FlxMouse& m) { return m.middle().pressed(); })
      .prop("justPressedMiddle", [](FlxMouse& m) { return m.middle().justPressed(); })
      .prop("justReleasedMiddle", [](FlxMouse& m) { return m.middle().justReleased(); })
      .prop("pressedRight", [](FlxMouse& m) { return m.right().pressed(); })
      .prop("justPressedRight", [](FlxMouse& m) { return m.right().justPressed(); })
      .prop("justReleasedRight", [](FlxMouse& m) { return m.right().justReleased(); })
      .prop("visible", &FlxMouse::getVisible, &FlxMouse::setVisible)
      .field("wheel", &FlxMouse::wheel)
      .field("enabled", &FlxMouse::enabled)
      .method("overlaps", [](FlxMouse& m, flixel::FlxBasic* o, runtime::Object* cam) { return m.overlaps(o, cam); })
      .method("getWorldPosition",
              [](FlxMouse& m, runtime::Object* cam, flixel::math::FlxPoint* p) {
                // A point passed in is filled and returned; otherwise one comes from the pool.
                auto out = p ? runtime::Ref<flixel::math::FlxPoint>(p) : flixel::math::FlxPoint::get();
                out->set(m.worldX(cam), m.worldY(cam));
                return out;
              })
      .method("getScreenPosition", [](FlxMouse& m, runtime::Object*, flixel::math::FlxPoint* p) {
        // The camera argument is accepted but has no effect, as screen positions do not depend on
        // a camera.
        auto out = p ? runtime::Ref<flixel::math::FlxPoint>(p) : flixel::math::FlxPoint::get();
        out->set(m.getScreenX(), m.getScreenY());
        return out;
      });
}
