#include "vortalua/LuaArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vortalua {

bool LuaArgs::readStrict() {
  const char* mode = std::getenv("VORTA_LUA_ARG_KINDS");
  return mode && std::strcmp(mode, "strict") == 0;
}

std::string LuaArgs::missingText(size_t i) const { return literal(i) ? param(i)->text : std::string(); }

[[gnu::cold]] void LuaArgs::check(size_t i, Kind kind) const {
  const auto* p = param(i);
  if (p && p->kind == kind) return;
  // A body that reads what its declaration does not say is a mistake in the game, which
  // the reference would show wrongly: stop where the tests see it.
  std::fprintf(stderr, "Lua function %s(%s) reads argument %zu as %s, but it is declared %s\n",
               function_ ? function_ : "?", declaration_->text().c_str(), i + 1, LuaDeclaration::kindName(kind),
               p ? (std::string(p->name) + ": " + LuaDeclaration::kindName(p->kind)).c_str() : "nowhere");
  std::abort();
}

}  // namespace vortalua
