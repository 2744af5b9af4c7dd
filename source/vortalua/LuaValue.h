#pragma once
// Values crossing between the game and a Lua state. Lua to game: nil null, booleans,
// numbers always Float, strings, functions as handles, tables as lists (keys 1..n with
// few gaps) or records; game to Lua: null nil, numbers, booleans, strings, lists, maps
// and records as tables, and nil for anything that has no Lua form. Nested tables end
// at a depth limit, so a table that holds itself converts in bounded time.
#include <lua.hpp>

#include <string>

#include "runtime/Dynamic.h"
#include "vortalua/LuaState.h"

namespace vortalua {

class LuaValue {
 public:
  static constexpr int kMaxDepth = 32;

  // Always pushes exactly one value.
  static void push(lua_State* L, const runtime::Dynamic& value, int depth = 0);
  // The value at `index` (absolute or relative); functions become handles on `state`.
  static runtime::Dynamic read(lua_State* L, int index, LuaState* state, int depth = 0);
  // Globals read and written raw: a script's metatable on _G never runs (and so never
  // raises) outside a protected call.
  static void getGlobal(lua_State* L, const std::string& name);
  static void setGlobal(lua_State* L, const std::string& name);
  // A Lua number as a 32-bit integer: the fraction dropped, saturating at the ends of
  // the range, NaN giving 0.
  static int toInt(double number);
};

}  // namespace vortalua
