#pragma once
// FlxG.mouse: the pointer in game pixels (screen) and in the world of a camera, the
// three buttons with their edges, the wheel steps of the current update, and the
// system cursor's visibility.
#include "flixel/input/FlxInput.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace flixel {
class FlxBasic;
}

namespace flixel::input::mouse {

class FlxMouse : public runtime::Object {
  VORTA_CLASS(FlxMouse)

  // Platform events, in window pixels.
  void moveTo(double windowX, double windowY);
  void buttonDown(int button);  // 0 left, 1 middle, 2 right
  void buttonUp(int button);
  void wheelMoved(double steps);
  // Once per game update, before the state's update; endUpdate after it.
  void update();
  void endUpdate();
  void reset();

  double getScreenX() const { return screenX_; }
  double getScreenY() const { return screenY_; }
  // World position through a camera (null: the default camera); without cameras the
  // world is the screen.
  double worldX(runtime::Object* camera = nullptr) const;
  double worldY(runtime::Object* camera = nullptr) const;
  bool justMoved() const { return moved_; }
  // Counts the updates the mouse has seen; never repeats, so it names one update.
  unsigned long updateCount() const { return updates_; }
  // Whether the pointer is over an object (or any member of a group) as drawn by the
  // camera (scroll factors respected).
  bool overlaps(FlxBasic* basic, runtime::Object* camera = nullptr) const;

  const FlxInput& left() const { return buttons_[0]; }
  const FlxInput& middle() const { return buttons_[1]; }
  const FlxInput& right() const { return buttons_[2]; }

  bool getVisible() const { return visible_; }
  void setVisible(bool visible);

  bool enabled = true;
  int wheel = 0;

 private:
  double worldAxis(runtime::Object* camera, bool vertical) const;
  FlxInput buttons_[3];
  double screenX_ = 0, screenY_ = 0;
  double lastX_ = 0, lastY_ = 0;
  double wheelPending_ = 0;
  bool moved_ = false;
  unsigned long updates_ = 0;
  bool visible_ = true;
};

}  // namespace flixel::input::mouse
