#pragma once
// Script functions that play music and sounds and control tagged sounds: stop, pause,
// resume, fade, volume and play position; a tagged sound's end is heard by every Lua
// script.
namespace vortalua {

class FunctionTable;

class SoundFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
