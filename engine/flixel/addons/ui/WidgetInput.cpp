/*
 * Answers the widgets' mouse questions using two shared statics: the open drop-down list and the
 * update in which a press was last taken. pressedOn checks both before any hit test, but does not
 * claim the press; a widget that acts on it must call takePress, or another widget under the
 * pointer can answer too.
 */
#include "flixel/addons/ui/WidgetInput.h"

#include "flixel/FlxG.h"
#include "flixel/input/mouse/FlxMouse.h"

namespace flixel::addons::ui {

runtime::Object* WidgetInput::openList_ = nullptr;
unsigned long WidgetInput::takenAt_ = 0;

namespace {

unsigned long updateStamp() { return FlxG::mouse->updateCount(); }

}  // namespace

bool WidgetInput::pointerOver(const FlxObject& object) {
  auto* target = const_cast<FlxObject*>(&object);
  runtime::Ref<runtime::ArrayBase> cameras = object.getCameras();
  if (!cameras || cameras->length() == 0) return FlxG::mouse->overlaps(target, nullptr);
  for (int i = 0; i < cameras->length(); ++i) {
    runtime::Object* camera = cameras->at(i).asObject();
    if (camera && FlxG::mouse->overlaps(target, camera)) return true;
  }
  return false;
}

namespace {

double pointerAxis(const FlxObject& object, bool vertical) {
  runtime::Object* camera = object.getCamera();
  double world = vertical ? FlxG::mouse->worldY(camera) : FlxG::mouse->worldX(camera);
  if (!camera) return world;
  runtime::Dynamic scroll = camera->getField("scroll");
  if (!scroll.isObject()) return world;
  const double factor = vertical ? object.scrollFactor->y : object.scrollFactor->x;
  // The world position includes the full scroll, so the share the object does not follow is taken
  // off: with scroll 100 and factor 0, world 150 becomes 50; with factor 1 it stays 150.
  return world - scroll.get(vertical ? "y" : "x").toFloat() * (1 - factor);
}

}  // namespace

double WidgetInput::pointerX(const FlxObject& object) { return pointerAxis(object, false); }
double WidgetInput::pointerY(const FlxObject& object) { return pointerAxis(object, true); }

bool WidgetInput::pressedOn(const FlxObject& object) {
  if (openList_ || pressTaken() || !FlxG::mouse->left().justPressed()) return false;
  return pointerOver(object);
}

bool WidgetInput::hovering(const FlxObject& object) { return !openList_ && pointerOver(object); }

void WidgetInput::takePress() { takenAt_ = updateStamp(); }

// Nothing resets the mark: it lapses once the mouse's update count moves on.
bool WidgetInput::pressTaken() { return takenAt_ == updateStamp(); }

}  // namespace flixel::addons::ui
