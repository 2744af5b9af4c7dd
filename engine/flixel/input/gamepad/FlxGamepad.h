#pragma once
// One connected game controller, read through the SDL game-controller mapping: buttons
// by FlxGamepadInputID with their edges, the two sticks with a dead zone, the triggers
// (also as buttons), and the stick directions as digital inputs.
#include <array>
#include <string>
#include <vector>

#include "flixel/input/FlxInput.h"
#include "flixel/input/FlxInputList.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "runtime/Dynamic.h"

namespace flixel::input::gamepad {

class FlxGamepad : public runtime::Object {
  VORTA_CLASS(FlxGamepad)

  // SDL game-controller axis numbers.
  enum Axis { LEFT_X = 0, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT, AXIS_COUNT };

  FlxGamepad(int id, int model, std::string name);

  // Platform events: SDL game-controller button and axis numbers (axis value -1..1).
  void buttonDown(int sdlButton);
  void buttonUp(int sdlButton);
  void axisMoved(int sdlAxis, double value);
  // Once per game update, before the state's update.
  void update();
  // Forgets every button (state switches, overlays opening); stick positions stay.
  void reset();
  // Sticks and triggers back at rest (an unplugged pad).
  void centreSticks() { axes_.fill(0); }

  // ANY: some input is in the state; NONE (and unknown ids) never are.
  bool checkStatus(int id, int status) const;
  bool pressed(int id) const { return checkStatus(id, FlxInput::PRESSED); }
  bool justPressed(int id) const { return checkStatus(id, FlxInput::JUST_PRESSED); }
  bool justReleased(int id) const { return checkStatus(id, FlxInput::JUST_RELEASED); }
  bool anyHasState(const std::vector<int>& ids, int status) const;
  // The lowest input id in that state, or NONE.
  int firstWith(int status) const;
  // Some button held, or a stick or trigger off its rest.
  bool anyInput() const;

  // A stick's axes (LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK; other ids read 0). Values
  // inside the dead zone read 0; the raw readings skip that.
  double getXAxis(int stickId) const;
  double getYAxis(int stickId) const;
  double getXAxisRaw(int stickId) const;
  double getYAxisRaw(int stickId) const;
  // A trigger's pull 0..1 (LEFT_TRIGGER or RIGHT_TRIGGER).
  double getAxis(int id) const;

  int id;
  int model;
  std::string name;
  bool connected = true;
  double deadZone = 0.15;
  runtime::Ref<FlxInputList> pressedList;
  runtime::Ref<FlxInputList> justPressedList;
  runtime::Ref<FlxInputList> justReleasedList;

  // Where an axis past this counts as a held digital input (triggers, stick directions).
  static constexpr double DIGITAL_THRESHOLD = 0.5;

 private:
  double applyDeadZone(double v) const;
  void setDigital(int id, bool down);
  std::array<FlxInput, FlxGamepadInputID::ID_LIMIT> inputs_;
  std::array<double, AXIS_COUNT> axes_{};
};

}  // namespace flixel::input::gamepad
