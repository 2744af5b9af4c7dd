#pragma once
// The mouse as the widgets see it: hit tests made the way each widget is drawn (through
// each of its cameras, scroll factor and zoom counted), one press answered by one
// widget only, and an open drop-down list taking the mouse from every other widget.
#include "flixel/FlxObject.h"

namespace flixel::addons::ui {

class WidgetInput {
 public:
  // Whether the pointer is over the object as one of its cameras shows it.
  static bool pointerOver(const FlxObject& object);
  // The pointer in the object's own space (its first camera, its scroll factor).
  static double pointerX(const FlxObject& object);
  static double pointerY(const FlxObject& object);
  // The left button went down this update over the object, no other widget answered the
  // press, and no drop-down list is open.
  static bool pressedOn(const FlxObject& object);
  // Whether the pointer may highlight the object (no open list, pointer over it).
  static bool hovering(const FlxObject& object);
  // Marks this update's press as answered.
  static void takePress();
  static bool pressTaken();
  // The drop-down whose list is open, or null. A list opening closes the one before.
  static runtime::Object* openList() { return openList_; }
  static void setOpenList(runtime::Object* list) { openList_ = list; }
  static void listClosed(runtime::Object* list) {
    if (openList_ == list) openList_ = nullptr;
  }

 private:
  static runtime::Object* openList_;
  static unsigned long takenAt_;
};

}  // namespace flixel::addons::ui
