#pragma once
// The action map: the game's named actions ("note_left", "ui_up", "accept", ...) as
// questions over the keyboard and every gamepad. It owns no bindings: each question
// reads the settings store's binding maps, so a rebinding counts at once. The keyboard
// is asked first; `controllerMode` follows the device of the last match.
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

// Each action with its property name: held, just pressed and just released for the
// directions, just pressed for the menu keys.
#define VORTA_CONTROLS_DIRECTIONS(X)                                                                                  \
  X(UI_UP, "ui_up")                                                                                                   \
  X(UI_DOWN, "ui_down") X(UI_LEFT, "ui_left") X(UI_RIGHT, "ui_right") X(NOTE_UP, "note_up") X(NOTE_DOWN, "note_down") \
      X(NOTE_LEFT, "note_left") X(NOTE_RIGHT, "note_right")
#define VORTA_CONTROLS_MENU(X) X(ACCEPT, "accept") X(BACK, "back") X(PAUSE, "pause") X(RESET, "reset")

class Controls : public runtime::Object {
  VORTA_CLASS(Controls)

  // The engine input states the questions ask for.
  enum class State { JustPressed, Pressed, JustReleased };

  Controls();

  static runtime::Ref<Controls> instance;

  bool justPressed(std::string_view action) { return ask(action, State::JustPressed); }
  bool pressed(std::string_view action) { return ask(action, State::Pressed); }
  bool justReleased(std::string_view action) { return ask(action, State::JustReleased); }
  bool ask(std::string_view action, State state);
  bool gamepadAsk(const runtime::Dynamic& inputs, State state);

#define VORTA_CONTROLS_DECLARE_DIRECTION(NAME, ACTION) \
  bool NAME() { return pressed(ACTION); }              \
  bool NAME##_P() { return justPressed(ACTION); }      \
  bool NAME##_R() { return justReleased(ACTION); }
#define VORTA_CONTROLS_DECLARE_MENU(NAME, ACTION) \
  bool NAME() { return justPressed(ACTION); }
  VORTA_CONTROLS_DIRECTIONS(VORTA_CONTROLS_DECLARE_DIRECTION)
  VORTA_CONTROLS_MENU(VORTA_CONTROLS_DECLARE_MENU)
#undef VORTA_CONTROLS_DECLARE_DIRECTION
#undef VORTA_CONTROLS_DECLARE_MENU

  runtime::Ref<runtime::haxe::ds::StringMap> keyboardBinds;
  runtime::Ref<runtime::haxe::ds::StringMap> gamepadBinds;
  bool controllerMode = false;
};

}  // namespace backend
