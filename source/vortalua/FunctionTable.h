#pragma once
// The one way script-callable functions are registered on a Lua script: each group of
// functions adds its names with their bodies, globally (the map every script shares,
// where the latest registration of a name wins) or locally (this script alone).
#include <functional>

#include "runtime/Dynamic.h"
#include "vortalua/LuaArgs.h"

namespace vortalua {

class BopkinLua;

class FunctionTable {
 public:
  using Body = std::function<runtime::Dynamic(const LuaArgs&)>;

  explicit FunctionTable(BopkinLua& funk) : funk_(funk) {}
  // The Lua script a script value names: the script itself or its Lua state. Raises a
  // script error naming the function for anything else, or a closed state.
  static BopkinLua& scriptOf(const runtime::Dynamic& luaOrScript, const char* function);

  FunctionTable& global(const char* name, Body body);
  FunctionTable& local(const char* name, Body body);
  BopkinLua& script() { return funk_; }

 private:
  BopkinLua& funk_;
};

}  // namespace vortalua
