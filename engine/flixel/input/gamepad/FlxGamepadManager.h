#pragma once
// FlxG.gamepads: the connected controllers in slots by id (a slot freed by an unplugged
// controller stays empty until the next one comes), the first and last active ones,
// and the queries over all of them.
#include <unordered_map>
#include <vector>

#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/util/FlxSignal.h"
#include "lime/app/InputEvent.h"
#include "runtime/Array.h"

namespace flixel::input::gamepad {

class FlxGamepadManager : public runtime::Object {
  VORTA_CLASS(FlxGamepadManager)

  FlxGamepadManager();

  // Platform gamepad events (added, removed, buttons, axes); other events are ignored.
  void handleEvent(const lime::app::InputEvent& event);
  // Once per game update, before the state's update.
  void update();
  // Clears every pad's input state; the pads stay connected.
  void reset();

  // The pad in slot id (null when empty or out of range).
  FlxGamepad* getByID(int id) const;
  int numActiveGamepads() const;
  std::vector<FlxGamepad*> getActiveGamepads() const;
  // The connected pad in the lowest slot, and the one that had input last.
  FlxGamepad* firstActive() const;
  FlxGamepad* lastActive() const;
  int getFirstActiveGamepadID() const;

  // Whether any connected pad has the input in the state (NONE never).
  bool anyHasState(int id, int status) const;
  bool anyPressed(int id) const { return anyHasState(id, FlxInput::PRESSED); }
  bool anyJustPressed(int id) const { return anyHasState(id, FlxInput::JUST_PRESSED); }
  bool anyJustReleased(int id) const { return anyHasState(id, FlxInput::JUST_RELEASED); }
  bool anyInput() const;

  // Dead zone for pads connected from now on (and those connected now).
  double getGlobalDeadZone() const { return globalDeadZone_; }
  void setGlobalDeadZone(double zone);

  // The slots, as scripts index them (null entries are free slots).
  runtime::Ref<runtime::ArrayBase> list() const;

  runtime::Ref<util::FlxSignal> deviceConnected = runtime::make<util::FlxSignal>();     // (gamepad)
  runtime::Ref<util::FlxSignal> deviceDisconnected = runtime::make<util::FlxSignal>();  // (gamepad)

 private:
  FlxGamepad* byDevice(int device) const;
  std::vector<runtime::Ref<FlxGamepad>> slots_;
  std::unordered_map<int, int> slotOfDevice_;
  int lastActive_ = -1;
  double globalDeadZone_ = 0.15;
};

}  // namespace flixel::input::gamepad
