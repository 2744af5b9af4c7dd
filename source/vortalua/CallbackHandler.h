#pragma once
// The dispatcher every script-callable name of a Lua state calls: it finds the host
// function in the map shared by all scripts, else in the calling script's own
// callbacks, converts the arguments, runs it and hands back its result. An error of the
// host function becomes the Lua error "CALLBACK ERROR! " + message in the calling
// script; no C++ exception ever crosses into Lua.
#include <lua.hpp>

#include <string>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Function.h"

namespace vortalua {

class LuaState;

class CallbackHandler {
 public:
  // Looks fname up as the bound closures do and calls it with the arguments on the
  // stack; the number of values left for Lua (0 or 1).
  static int call(lua_State* L, const std::string& fname);
  // What a host function returns to give Lua one nil rather than no value at all (a
  // null result gives none: `tostring(f())` then fails with "value expected").
  static const runtime::Dynamic& nilResult();

  // The shared map: a later registration of a name replaces the function for every
  // script; a null function sends the name to each script's own callbacks.
  static void setGlobal(const std::string& name, const runtime::Ref<runtime::Function>& fn);
  static runtime::Function* global(std::string_view name);
  // Makes `name` a global of the state bound to the dispatcher.
  static void bind(LuaState& state, const std::string& name);
};

}  // namespace vortalua
