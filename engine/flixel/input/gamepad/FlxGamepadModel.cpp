/*
 * Gives scripts the controller families as named integer constants. Each takes its value from the
 * C++ constant of the same name, so a renumbering there carries over, while a new family needs its
 * own line here. A script can compare them with a pad's model or detectedModel.
 */
#include "flixel/input/gamepad/FlxGamepadModel.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER_STATIC(flixel::input::gamepad::FlxGamepadModel, "flixel.input.gamepad.FlxGamepadModel") {
  using flixel::input::gamepad::FlxGamepadModel;
  using runtime::Dynamic;
  b.constant("UNKNOWN", Dynamic(FlxGamepadModel::UNKNOWN))
      .constant("XINPUT", Dynamic(FlxGamepadModel::XINPUT))
      .constant("PS4", Dynamic(FlxGamepadModel::PS4))
      .constant("SWITCH_PRO", Dynamic(FlxGamepadModel::SWITCH_PRO))
      .constant("LOGITECH", Dynamic(FlxGamepadModel::LOGITECH))
      .constant("OUYA", Dynamic(FlxGamepadModel::OUYA))
      .constant("PSVITA", Dynamic(FlxGamepadModel::PSVITA))
      .constant("MAYFLASH_WII_REMOTE", Dynamic(FlxGamepadModel::MAYFLASH_WII_REMOTE))
      .constant("WII_REMOTE", Dynamic(FlxGamepadModel::WII_REMOTE))
      .constant("MFI", Dynamic(FlxGamepadModel::MFI))
      .constant("SWITCH_JOYCON_LEFT", Dynamic(FlxGamepadModel::SWITCH_JOYCON_LEFT))
      .constant("SWITCH_JOYCON_RIGHT", Dynamic(FlxGamepadModel::SWITCH_JOYCON_RIGHT));
}
