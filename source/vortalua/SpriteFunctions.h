#pragma once
// Script functions that make script sprites, give them pictures, frames and animations,
// show, hide and remove them and play their animations.
namespace vortalua {

class FunctionTable;

class SpriteFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
