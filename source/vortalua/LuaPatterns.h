#pragma once
// string.find, string.match, string.gmatch and string.gsub with a pattern matcher of
// our own that counts its steps against the work budget. The standard matcher never
// lets the instruction hook run, so one pathological pattern ("a*" repeated against a
// long run of "a") could hold the game for hours; this one ends the call like any
// other script work. Lua 5.1 pattern rules throughout.
#include <lua.hpp>

namespace vortalua {

class LuaPatterns {
 public:
  // Replaces the four functions in the state's string table (the one strings index).
  static void install(lua_State* L);

 private:
  static int find(lua_State* L);
  static int match(lua_State* L);
  static int gmatch(lua_State* L);
  static int gmatchStep(lua_State* L);
  static int gsub(lua_State* L);
};

}  // namespace vortalua
