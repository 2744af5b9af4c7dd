#pragma once
// What a mod's Lua script may not do: start processes, load native code (C modules, the
// ffi and jit libraries, binary chunks), take the instruction hook away, or touch files
// outside the game folder. Everything else of the standard libraries stays as it is.
#include <lua.hpp>

#include <string_view>

namespace vortalua {

class LuaSandbox {
 public:
  static void apply(lua_State* L);
  // A path a script may open: relative to the game folder and staying below it.
  static bool allowed(std::string_view path);
};

}  // namespace vortalua
