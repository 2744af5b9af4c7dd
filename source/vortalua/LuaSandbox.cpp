#include "vortalua/LuaSandbox.h"

#include "backend/SafePath.h"

namespace vortalua {

namespace {

// Checks the path argument at `index` and raises a Lua error for one outside the game
// folder. Only plain C values live in these frames, so raising is safe.
void checkPath(lua_State* L, int index, const char* what) {
  size_t length = 0;
  const char* path = lua_tolstring(L, index, &length);
  if (!path) return;
  if (!LuaSandbox::allowed(std::string_view(path, length)))
    luaL_error(L, "%s: %s is outside the game folder", what, path);
}

// The original function sits in upvalue 1 and the description in upvalue 2: the path
// argument (argument 1) is checked, then the original is called with everything.
int guardedPathCall(lua_State* L) {
  const char* what = lua_tostring(L, lua_upvalueindex(2));
  if (lua_type(L, 1) == LUA_TSTRING) checkPath(L, 1, what);
  // Without a path these read the game's standard input and would wait on it.
  else if (lua_toboolean(L, lua_upvalueindex(3)))
    luaL_error(L, "%s: a file name is needed", what);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// os.rename checks both of its paths.
int guardedRename(lua_State* L) {
  checkPath(L, 1, "os.rename");
  checkPath(L, 2, "os.rename");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void wrap(lua_State* L, const char* table, const char* name, lua_CFunction guard) {
  lua_getglobal(L, table);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_getfield(L, -1, name);
  lua_pushfstring(L, "%s.%s", table, name);
  lua_pushboolean(L, 0);
  lua_pushcclosure(L, guard, 3);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void wrapGlobal(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  lua_pushstring(L, name);
  lua_pushboolean(L, 1);
  lua_pushcclosure(L, guardedPathCall, 3);
  lua_setglobal(L, name);
}

void clear(lua_State* L, const char* table, const char* name) {
  lua_getglobal(L, table);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

// Text chunks only: LuaJIT runs binary chunks unchecked, and a forged one can corrupt
// memory. Written in Lua over the originals, which stay out of the scripts' reach.
const char* const kChunkGuard = R"lua(
local loadstring, load, type, byte, concat = loadstring, load, type, string.byte, table.concat
local function binary(s) return type(s) == "string" and byte(s, 1) == 27 end
_G.loadstring = function(s, name)
  if binary(s) then return nil, "binary chunks are not allowed" end
  return loadstring(s, name)
end
_G.load = function(chunk, name)
  if type(chunk) == "function" then
    local parts = {}
    while true do
      local piece = chunk()
      if piece == nil or piece == "" then break end
      if type(piece) ~= "string" then return nil, "reader function must return a string" end
      parts[#parts + 1] = piece
    end
    chunk = concat(parts)
  end
  if binary(chunk) then return nil, "binary chunks are not allowed" end
  return loadstring(chunk, name)
end
)lua";

}  // namespace

bool LuaSandbox::allowed(std::string_view path) { return backend::SafePath::isSafe(path); }

void LuaSandbox::apply(lua_State* L) {
  // No processes, no leaving the game, no temporary files elsewhere.
  clear(L, "os", "execute");
  clear(L, "os", "exit");
  clear(L, "os", "tmpname");
  clear(L, "io", "popen");
  clear(L, "io", "tmpfile");
  // No native code.
  clear(L, "package", "loadlib");
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    // Keep the preload and the Lua-file searchers; drop the two C-module searchers.
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
      lua_pushnil(L);
      lua_rawseti(L, -2, 4);
      lua_pushnil(L);
      lua_rawseti(L, -2, 3);
    }
    lua_pop(L, 1);
    for (const char* table : {"loaded", "preload"}) {
      lua_getfield(L, -1, table);
      if (lua_istable(L, -1)) {
        for (const char* lib : {"ffi", "jit", "jit.opt", "jit.util", "jit.profile"}) {
          lua_pushnil(L);
          lua_setfield(L, -2, lib);
        }
      }
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setglobal(L, "jit");
  lua_pushnil(L);
  lua_setglobal(L, "ffi");
  // The instruction budget is a hook; scripts may not replace or clear it.
  clear(L, "debug", "sethook");
  clear(L, "string", "dump");
  // Files: the game folder only. The default input is an empty file, so reads without a
  // file never wait on the game's standard input.
  if (luaL_loadstring(L, "io.input('/dev/null')") == 0 && lua_pcall(L, 0, 0, 0) != 0) lua_pop(L, 1);
  wrap(L, "io", "open", guardedPathCall);
  wrap(L, "io", "lines", guardedPathCall);
  wrap(L, "io", "input", guardedPathCall);
  wrap(L, "io", "output", guardedPathCall);
  wrap(L, "os", "remove", guardedPathCall);
  wrap(L, "os", "rename", guardedRename);
  wrapGlobal(L, "dofile");
  wrapGlobal(L, "loadfile");
  if (luaL_loadstring(L, kChunkGuard) == 0)
    lua_call(L, 0, 0);
  else
    lua_pop(L, 1);
}

}  // namespace vortalua
