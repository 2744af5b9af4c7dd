/*
 * Containers are copied in both directions, so a later change to a table on one side does not
 * reach the other. push and read handle plain values themselves and hand containers to the
 * helpers, which call back into them for each element with depth + 1. Reading leaves the Lua stack
 * as it was; pushing adds one value. A round trip is not exact: an Int comes back as a Float, and
 * an empty list as an empty record.
 */
#include "vortalua/LuaValue.h"

#include <cmath>
#include <limits>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/haxe/IMap.h"
#include "vortalua/LuaFunction.h"

namespace vortalua {

using runtime::Dynamic;

namespace {

// A table is a list when every key is a whole number from 1 up and the largest is at
// most twice the count (plus a little), so {[2] = "b"} is a list but {[1e9] = 1} is a
// record instead of a billion empty slots.
bool listShaped(lua_State* L, int index, int& largest) {
  int count = 0;
  largest = 0;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    lua_pop(L, 1);
    // With the value popped, the key is on top. The early returns must pop it too, while the
    // normal path leaves it for the next lua_next.
    if (lua_type(L, -1) != LUA_TNUMBER) {
      lua_pop(L, 1);
      return false;
    }
    double k = lua_tonumber(L, -1);
    if (!(k >= 1) || k != std::floor(k) || k > (1 << 24)) {
      lua_pop(L, 1);
      return false;
    }
    ++count;
    if (k > largest) largest = static_cast<int>(k);
  }
  // A single key may be at most 2 * 1 + 8 = 10: key 10 alone gives a ten-slot list, key 11 alone a
  // record.
  return largest <= 2 * count + 8;
}

// The index must be absolute, since the walk pushes keys and values above the table. An empty
// table has no keys to judge by and becomes a record.
Dynamic readTable(lua_State* L, int index, LuaState* state, int depth) {
  lua_pushnil(L);
  if (lua_next(L, index) == 0) return Dynamic(runtime::make<runtime::Anon>());
  lua_pop(L, 2);
  int largest = 0;
  if (listShaped(L, index, largest)) {
    auto list = runtime::make<runtime::Array>();
    // Slots without a key stay null, so {[2] = "b"} reads as [null, "b"].
    list->items.resize(largest);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      int k = static_cast<int>(lua_tonumber(L, -2));
      list->items[k - 1] = LuaValue::read(L, lua_gettop(L), state, depth + 1);
      lua_pop(L, 1);
    }
    return Dynamic(list);
  }
  auto record = runtime::make<runtime::Anon>();
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    // Keys that are neither strings nor numbers, such as booleans, are dropped with their values.
    int type = lua_type(L, -2);
    if (type == LUA_TSTRING) {
      size_t length = 0;
      const char* key = lua_tolstring(L, -2, &length);
      record->setField(std::string_view(key, length), LuaValue::read(L, lua_gettop(L), state, depth + 1));
    } else if (type == LUA_TNUMBER) {
      // The number's text without touching the key itself (lua_next needs it unchanged).
      record->setField(runtime::numberToString(lua_tonumber(L, -2)),
                       LuaValue::read(L, lua_gettop(L), state, depth + 1));
    }
    lua_pop(L, 1);
  }
  return Dynamic(record);
}

// Item 0 lands at key 1. A null item stores nil, which leaves a hole in the table.
void pushList(lua_State* L, runtime::ArrayBase* list, int depth) {
  const int n = list->length();
  lua_createtable(L, n, 0);
  for (int i = 0; i < n; ++i) {
    LuaValue::push(L, list->at(i), depth + 1);
    lua_rawseti(L, -2, i + 1);
  }
}

// Keys become text, so a value under the Int key 1 is found in Lua as t["1"], not t[1].
void pushMap(lua_State* L, runtime::haxe::IMap* map, int depth) {
  lua_createtable(L, 0, map->size());
  for (const Dynamic& key : map->keyList()) {
    const std::string name = key.toString();
    lua_pushlstring(L, name.data(), name.size());
    LuaValue::push(L, map->get(key), depth + 1);
    lua_rawset(L, -3);
  }
}

void pushRecord(lua_State* L, runtime::Anon* record, int depth) {
  lua_createtable(L, 0, static_cast<int>(record->size()));
  for (const auto& [key, value] : record->entries()) {
    lua_pushlstring(L, key.view().data(), key.view().size());
    LuaValue::push(L, value, depth + 1);
    lua_rawset(L, -3);
  }
}

}  // namespace

void LuaValue::getGlobal(lua_State* L, const std::string& name) {
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, LUA_GLOBALSINDEX);
}

// Takes the value from the top of the stack; the key is slid beneath it because lua_rawset expects
// key, then value.
void LuaValue::setGlobal(lua_State* L, const std::string& name) {
  lua_pushlstring(L, name.data(), name.size());
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

int LuaValue::toInt(double number) {
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return std::numeric_limits<int>::max();
  if (number <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

void LuaValue::push(lua_State* L, const Dynamic& value, int depth) {
  switch (value.kind()) {
    case Dynamic::Kind::Null:
      lua_pushnil(L);
      return;
    case Dynamic::Kind::Bool:
      lua_pushboolean(L, value.asBool());
      return;
    case Dynamic::Kind::Int:
      lua_pushnumber(L, value.asInt());
      return;
    case Dynamic::Kind::Float:
      lua_pushnumber(L, value.asFloat());
      return;
    case Dynamic::Kind::String: {
      auto text = value.asString().view();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case Dynamic::Kind::Object:
      break;
  }
  // Plain values have already returned, so at the limit only objects turn into nil.
  if (depth >= kMaxDepth) {
    lua_pushnil(L);
    return;
  }
  runtime::Object* object = value.asObject();
  if (auto* list = dynamic_cast<runtime::ArrayBase*>(object)) {
    pushList(L, list, depth);
  } else if (auto* map = dynamic_cast<runtime::haxe::IMap*>(object)) {
    pushMap(L, map, depth);
  } else if (auto* record = dynamic_cast<runtime::Anon*>(object)) {
    pushRecord(L, record, depth);
  } else {
    lua_pushnil(L);
  }
}

Dynamic LuaValue::read(lua_State* L, int index, LuaState* state, int depth) {
  // A relative index would shift with each push: -1 on a stack of 5 becomes 5. Pseudo-indices stay
  // as they are.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return Dynamic(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      return Dynamic(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return Dynamic(std::string_view(text, length));
    }
    case LUA_TTABLE:
      if (depth >= kMaxDepth || !lua_checkstack(L, 4)) return Dynamic();
      return readTable(L, index, state, depth);
    case LUA_TFUNCTION:
      if (!state) return Dynamic();
      // luaL_ref pops what it stores, so a copy is pushed to keep the caller's stack unchanged.
      // The registry entry keeps the function from being collected.
      lua_pushvalue(L, index);
      return Dynamic(runtime::Ref<runtime::Object>(new LuaFunction(state, luaL_ref(L, LUA_REGISTRYINDEX))));
    default:
      return Dynamic();
  }
}

}  // namespace vortalua
