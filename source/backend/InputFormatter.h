#pragma once
// Short display names of bound keys and gamepad inputs for the controls menu. Gamepad
// names follow the model of the first active gamepad: PlayStation, Xbox, or generic.
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace backend {

class InputFormatter : public runtime::Object {
  VORTA_CLASS(InputFormatter)

  InputFormatter() = default;

  static std::string getKeyName(int key);
  static std::string getGamepadName(int input);
};

}  // namespace backend
