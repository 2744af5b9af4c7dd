#pragma once
// The environment a mod's Lua script runs in, built as a list of what is allowed: the
// safe parts of the standard libraries, copied from the state as it was opened, and
// guarded C functions for everything that reaches files or environments. The state's
// own libraries stay in the registry, where no script can reach them; the guarded
// functions hold no upvalue that leads to them. The debug library is only `traceback`;
// `getmetatable` answers only for tables; `getfenv` never shows a built-in function's
// environment and `setfenv` never changes one; the string metatable leads to the
// scripts' string table.
#include <lua.hpp>

#include <cstddef>

namespace vortalua {

class LuaSandbox {
 public:
  // Replaces the state's globals with the script environment (run once, right after
  // the standard libraries are opened).
  static void apply(lua_State* L);

  // How a script is about to use a path.
  enum class Access { Read, Write, OpenRead, OpenWrite };
  // The scripts' path check: pushes the resolved path and returns true, or pushes the
  // refusal and returns false (the caller raises it or returns it). Opening refuses a
  // named pipe, socket or device as well, which would block the game.
  static bool pushChecked(lua_State* L, const char* path, size_t length, Access access, const char* action);
};

}  // namespace vortalua
