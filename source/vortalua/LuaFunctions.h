#pragma once
// The core library of script-callable functions every Lua script receives, group by
// group.
namespace vortalua {

class FunctionTable;

class LuaFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
