#pragma once
// The one way script-callable functions are registered on a Lua script: each group of
// functions adds its names with their declarations and bodies, globally (the map every
// script shares, where the latest registration of a name wins) or locally (this script
// alone). The declaration is the signature the function reference shows
// ("tag: text, x: number = 0", see LuaDeclaration); the body reads its arguments by it.
#include <functional>
#include <map>
#include <string>

#include "runtime/Dynamic.h"
#include "vortalua/LuaArgs.h"
#include "vortalua/LuaDeclaration.h"

namespace vortalua {

class BopkinLua;

class FunctionTable {
 public:
  using Body = std::function<runtime::Dynamic(const LuaArgs&)>;
  struct Entry {
    const LuaDeclaration* declaration = nullptr;
    bool local = false;
  };

  explicit FunctionTable(BopkinLua& funk) : funk_(funk) {}
  // The Lua script a script value names: the script itself or its Lua state. Raises a
  // script error naming the function for anything else, or a closed state.
  static BopkinLua& scriptOf(const runtime::Dynamic& luaOrScript, const char* function);

  // The declaration is a literal: it is parsed once and kept by its address.
  FunctionTable& global(const char* name, const char* declaration, Body body);
  FunctionTable& local(const char* name, const char* declaration, Body body);
  BopkinLua& script() { return funk_; }

  // Every function registered so far with its latest declaration, by name: what the
  // function reference lists.
  static std::map<std::string, Entry> entries();

 private:
  runtime::Ref<runtime::Function> wrap(const char* name, const char* declaration, bool local, Body body);

  BopkinLua& funk_;
};

}  // namespace vortalua
