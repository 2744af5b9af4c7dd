#include "vortalua/CallbackHandler.h"

#include <deque>
#include <exception>
#include <unordered_map>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/WorkBudget.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaValue.h"

namespace vortalua {

namespace {

// One entry of the shared map. Entries are never removed, so the bound closures keep a
// pointer to theirs and skip the name lookup on every call.
struct Slot {
  std::string name;
  runtime::Ref<runtime::Function> fn;
};

struct GlobalMap {
  std::deque<Slot> slots;
  std::unordered_map<std::string_view, Slot*> byName;

  Slot& slot(const std::string& name) {
    if (auto it = byName.find(name); it != byName.end()) return *it->second;
    Slot& s = slots.emplace_back(Slot{name, {}});
    byName.emplace(s.name, &s);
    return s;
  }
};

GlobalMap& globals() {
  // Leaked on purpose: states closed during exit may still look names up.
  static GlobalMap* map = new GlobalMap;
  return *map;
}

// Runs the host function; a thrown error leaves its text on the Lua stack and gives -1,
// a spent work budget gives -2.
// Every C++ object of the call lives in this frame and is gone before Lua raises.
int run(lua_State* L, Slot& slot, LuaState* state) {
  try {
    runtime::Ref<runtime::Function> fn = slot.fn;
    if (!fn) {
      BopkinLua* owner = state ? state->owner() : nullptr;
      if (!owner || !owner->callbacks) return 0;
      fn = runtime::Ref<runtime::Function>(owner->callbacks->get(runtime::Dynamic(slot.name)).as<runtime::Function>());
      if (!fn) return 0;
    }
    const int count = lua_gettop(L);
    std::vector<runtime::Dynamic> args;
    args.reserve(count);
    for (int i = 1; i <= count; ++i) args.push_back(LuaValue::read(L, i, state));
    runtime::Dynamic result;
    {
      runtime::WorkBudget::HostWork host;
      result = fn->call(runtime::Args(args.data(), args.size()));
    }
    // A call into a script from here may have spent the budget: the script goes no further.
    if (runtime::WorkBudget::spent()) return -2;
    if (result.isNull()) return 0;
    if (result.asObject() == CallbackHandler::nilResult().asObject())
      lua_pushnil(L);
    else
      LuaValue::push(L, result);
    return 1;
  } catch (const std::exception& e) {
    if (runtime::WorkBudget::spent()) return -2;
    lua_pushfstring(L, "CALLBACK ERROR! %s", e.what());
  } catch (...) {
    lua_pushstring(L, "CALLBACK ERROR! unknown error");
  }
  return -1;
}

int raise(lua_State* L) {
  luaL_where(L, 1);
  lua_insert(L, -2);
  lua_concat(L, 2);
  return lua_error(L);
}

// The closure bound to every name: upvalue 1 the name, 2 its slot, 3 the script's state.
int dispatch(lua_State* L) {
  auto* slot = static_cast<Slot*>(lua_touserdata(L, lua_upvalueindex(2)));
  auto* state = static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(3)));
  const int results = run(L, *slot, state);
  if (results == -2) LuaState::raiseSpent(L);
  return results >= 0 ? results : raise(L);
}

}  // namespace

const runtime::Dynamic& CallbackHandler::nilResult() {
  // Only its identity matters; leaked so states closed during exit may still return it.
  static const runtime::Dynamic* marker =
      new runtime::Dynamic(runtime::makeFunction([](runtime::Args) { return runtime::Dynamic(); }));
  return *marker;
}

int CallbackHandler::call(lua_State* L, const std::string& fname) {
  const int results = run(L, globals().slot(fname), LuaState::of(L));
  return results >= 0 ? results : raise(L);
}

void CallbackHandler::setGlobal(const std::string& name, const runtime::Ref<runtime::Function>& fn) {
  globals().slot(name).fn = fn;
}

runtime::Function* CallbackHandler::global(std::string_view name) {
  auto& map = globals().byName;
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second->fn.get();
}

void CallbackHandler::bind(LuaState& state, const std::string& name) {
  lua_State* L = state.L();
  if (!L) return;
  Slot& slot = globals().slot(name);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushlightuserdata(L, &slot);
  lua_pushlightuserdata(L, &state);
  lua_pushcclosure(L, dispatch, 3);
  LuaValue::setGlobal(L, name);
}

}  // namespace vortalua

VORTA_REGISTER_STATIC(vortalua::CallbackHandler, "vortalua.CallbackHandler") {
  // The dispatcher takes a Lua state, which scripts cannot hold; the class is reachable by
  // name and calling it from a script does nothing.
  b.staticMethod(
      "call", [](const runtime::Dynamic&, const runtime::Dynamic&) { return 0; }, runtime::arg("l") = nullptr,
      runtime::arg("fname") = nullptr);
}
