#pragma once
// A key press or release as the display list delivers it, with Flash key codes (the
// numbers FlxKey uses: A is 65, the left arrow 37, numpad 0 is 96).
#include "openfl/events/Event.h"

namespace openfl::events {

class KeyboardEvent : public Event {
  VORTA_CLASS(KeyboardEvent)

  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  explicit KeyboardEvent(std::string type = "", bool bubbles = true, bool cancelable = false, int charCode = 0,
                         int keyCode = 0, int keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                         bool shiftKey = false)
      : Event(std::move(type), bubbles, cancelable),
        charCode(charCode),
        keyCode(keyCode),
        keyLocation(keyLocation),
        ctrlKey(ctrlKey),
        altKey(altKey),
        shiftKey(shiftKey) {}

  runtime::Ref<Event> clone() const override;

  // The Flash key code of a platform (SDL) key code; 0 for keys without one.
  static int keyCodeFromPlatform(int platformKey);
  // The character a platform key types without modifiers (0 for none).
  static int charCodeFromPlatform(int platformKey);
  // 0 standard, 1 left, 2 right, 3 numeric pad.
  static int locationFromPlatform(int platformKey);

  int charCode = 0;
  int keyCode = 0;
  int keyLocation = 0;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  // Seconds on the platform clock when the key went down or up (0 when unknown).
  double timestamp = 0;
};

}  // namespace openfl::events
