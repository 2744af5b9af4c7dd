#pragma once
// The controller families the engine tells apart (button names depend on them). The
// numbering matches lime::app::GamepadModel for the families the backend detects.
namespace flixel::input::gamepad {

class FlxGamepadModel {
 public:
  static constexpr int UNKNOWN = 0, XINPUT = 1, PS4 = 2, SWITCH_PRO = 3, LOGITECH = 4, OUYA = 5, PSVITA = 6,
                       MAYFLASH_WII_REMOTE = 7, WII_REMOTE = 8, MFI = 9, SWITCH_JOYCON_LEFT = 10,
                       SWITCH_JOYCON_RIGHT = 11;
};

}  // namespace flixel::input::gamepad
