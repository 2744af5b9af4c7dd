#pragma once
// Script functions for the characters, cameras and bars: preload characters and assets,
// make characters dance, move the character groups, aim, shake, flash and fade cameras,
// recolour the health and time bars.
namespace vortalua {

class FunctionTable;

class CharacterFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
