#pragma once
// One event from the platform, in the backend-neutral form the engine reads. The
// headless backend takes the same records from tests.
#include <string>

namespace lime::app {

struct InputEvent {
  enum class Type {
    KeyDown,  // code: key code (SDL keycode values), repeat set on auto-repeat
    KeyUp,
    TextInput,  // text: UTF-8
    MouseMove,  // x, y: window pixels
    MouseDown,  // code: 0 left, 1 middle, 2 right, 3 and up the side buttons
    MouseUp,
    MouseWheel,    // y: wheel steps, positive away from the user
    GamepadAdded,  // device: instance id; text: controller name; code: model guess (GamepadModel)
    GamepadRemoved,
    GamepadButtonDown,  // code: button (SDL game-controller button numbers)
    GamepadButtonUp,
    GamepadAxis,  // code: axis (SDL game-controller axis numbers); x: -1..1
    FocusGained,
    FocusLost,
    Resized,  // x, y: new window size
    Quit,
  };
  Type type = Type::Quit;
  int code = 0;
  int device = 0;
  double x = 0;
  double y = 0;
  bool repeat = false;
  std::string text;
  // Seconds on the backend's clock when the event happened.
  double time = 0;
};

// The controller families the engine tells apart (button names depend on them).
enum class GamepadModel { Unknown = 0, XInput, PS4, Switch };

}  // namespace lime::app
