#pragma once
// Script functions that reach other scripts: list, start, stop and call them, read and
// write their globals, broadcast values and hooks, share variables, print to the debug
// list and close the calling script.
namespace vortalua {

class FunctionTable;

class ScriptFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
