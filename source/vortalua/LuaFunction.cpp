/*
 * Calls a script's function for the game: the registry reference fetches it, lua_pcall runs it,
 * and its one result is read back, or null given when it fails.
 */
#include "vortalua/LuaFunction.h"

#include <optional>

#include "runtime/Trace.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaValue.h"

namespace vortalua {

LuaFunction::~LuaFunction() {
  if (lua_State* L = state_ ? state_->L() : nullptr) luaL_unref(L, LUA_REGISTRYINDEX, ref_);
}

runtime::Dynamic LuaFunction::call(runtime::Args args) {
  lua_State* L = state_ ? state_->L() : nullptr;
  if (!L || !lua_checkstack(L, static_cast<int>(args.size()) + 2)) return {};
  runtime::Ref<LuaState> keep(state_);
  static const std::string kWhat = "a function";
  LuaState::Running running(*state_, kWhat);
  if (running.refused()) return {};
  const int base = lua_gettop(L);
  // The HostSide object exists while arguments are pushed and the result is read; it is dropped
  // for the lua_pcall alone.
  std::optional<LuaState::HostSide> host(std::in_place, *state_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  for (const auto& a : args) LuaValue::push(L, a);
  runtime::Dynamic result;
  host.reset();
  const int status = lua_pcall(L, static_cast<int>(args.size()), 1, 0);
  host.emplace(*state_);
  if (status != 0) {
    const char* message = lua_tostring(L, -1);
    runtime::trace(running.ended() ? runtime::WorkBudget::message()
                                   : std::string("ERROR (") + state_->scriptName() + "): " +
                                         (message ? message : "Unknown Error"));
  } else {
    result = LuaValue::read(L, -1, state_.get());
  }
  // Cut back only after the message or result has been read from the stack, and before
  // collectGarbage, so the stack no longer keeps the call's values alive.
  lua_settop(L, base);
  if (status == LUA_ERRMEM) state_->collectGarbage();
  if (running.ended())
    if (BopkinLua* owner = state_->owner()) owner->budgetEnded();
  return result;
}

}  // namespace vortalua
