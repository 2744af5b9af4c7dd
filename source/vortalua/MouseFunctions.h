#pragma once
// Script functions that read the mouse (buttons and the pointer in a camera's view) and
// turn colour texts into colour numbers.
namespace vortalua {

class FunctionTable;

class MouseFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
