#include "flixel/input/FlxInput.h"

#include "runtime/ClassBuilder.h"

// Scripts compare against the states by these names (checkStatus, anyHasState).
VORTA_REGISTER_STATIC(flixel::input::FlxInput, "flixel.input.FlxInputState") {
  using flixel::input::FlxInput;
  b.constant("JUST_RELEASED", runtime::Dynamic(FlxInput::JUST_RELEASED))
      .constant("RELEASED", runtime::Dynamic(FlxInput::RELEASED))
      .constant("PRESSED", runtime::Dynamic(FlxInput::PRESSED))
      .constant("JUST_PRESSED", runtime::Dynamic(FlxInput::JUST_PRESSED));
}
