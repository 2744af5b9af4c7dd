#pragma once
// Script functions for input (keys, gamepads, the game's actions), saves of the scripts'
// own, files (confined as ScriptFiles says), strings and random numbers.
namespace vortalua {

class FunctionTable;

class ExtraFunctions {
 public:
  static void implement(FunctionTable& table);

 private:
  static void implementInput(FunctionTable& table);
  static void implementSaves(FunctionTable& table);
  static void implementFiles(FunctionTable& table);
  static void implementText(FunctionTable& table);
};

}  // namespace vortalua
