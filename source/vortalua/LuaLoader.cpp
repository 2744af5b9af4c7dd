#include "vortalua/LuaLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"
#include "vortalua/LuaSandbox.h"
#include "vortalua/LuaState.h"

namespace vortalua {

namespace {

// The registry slot of the package table scripts see.
char kPackageKey;
// What `loaded` holds for a module whose chunk is running.
char kLoadingMark;

constexpr char kBinaryRefused[] = "binary chunks are not allowed";

// Pushes the whole text of a regular file, or an error message (LUA_ERRFILE). Opened
// without blocking, so a named pipe is refused rather than waited on.
int pushFileText(lua_State* L, const char* path, const char* shown,
                 runtime::sys::RegularFile::Follow follow = runtime::sys::RegularFile::Follow::Links) {
  runtime::sys::RegularFile file(path, follow);
  const std::optional<std::string> text = file.readAll();
  if (!text) {
    lua_pushfstring(L, "cannot use %s: %s", shown, file.error().c_str());
    return LUA_ERRFILE;
  }
  lua_pushlstring(L, text->data(), text->size());
  return 0;
}

// The environment of the nearest Lua function on the call stack (the script function
// that asked for the chunk), pushed; the thread's globals when there is none.
void pushCallerEnvironment(lua_State* L) {
  lua_Debug ar;
  for (int level = 1; lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "f", &ar);
    if (lua_isfunction(L, -1) && !lua_iscfunction(L, -1)) {
      lua_getfenv(L, -1);
      lua_remove(L, -2);
      return;
    }
    lua_pop(L, 1);
  }
  lua_pushvalue(L, LUA_GLOBALSINDEX);
}

// Replaces the text at the top of the stack with its chunk; 0, or an error status with
// the message in its place. The chunk runs in the table at `env` when that is a table,
// else in the caller's environment.
int loadText(lua_State* L, const char* chunkName, int env) {
  size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  int status = LUA_ERRSYNTAX;
  if (size > 0 && static_cast<unsigned char>(text[0]) == LUA_SIGNATURE[0]) {
    if (chunkName[0] == '@')
      lua_pushfstring(L, "%s: %s", chunkName + 1, kBinaryRefused);
    else
      lua_pushstring(L, kBinaryRefused);
  } else {
    // Text mode also refuses a binary chunk behind a "#" line or a byte-order mark.
    status = luaL_loadbufferx(L, text, size, chunkName, "t");
  }
  lua_remove(L, -2);
  if (status != 0) return status;
  if (env > 0 && lua_istable(L, env))
    lua_pushvalue(L, env);
  else
    pushCallerEnvironment(L);
  lua_setfenv(L, -2);
  return 0;
}

// A loader's results: the chunk, or nil and the message.
int loaded(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// Pushes the file a script names, read through the path check; 0 or an error status
// with the message. `chunkName` receives "@" and the name.
int pushScriptFile(lua_State* L, int index, const char* action) {
  size_t length = 0;
  const char* name = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &length) : nullptr;
  if (!name) {
    lua_pushfstring(L, "%s: a file name is needed", action);
    return LUA_ERRFILE;
  }
  if (!LuaSandbox::pushChecked(L, name, length, LuaSandbox::Access::OpenRead, action)) return LUA_ERRFILE;
  const int status = pushFileText(L, lua_tostring(L, -1), name, runtime::sys::RegularFile::Follow::NoFinalLink);
  lua_remove(L, -2);
  if (status != 0) return status;
  lua_pushfstring(L, "@%s", name);
  lua_insert(L, -2);
  return 0;
}

// load(chunk [, chunkname [, mode [, env]]]): text or a reader function; binary chunks
// are refused whatever the mode says.
int scriptLoad(lua_State* L) {
  const int env = 4;
  lua_settop(L, env);
  if (lua_type(L, 1) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_pushvalue(L, 1);
    }
    lua_pushvalue(L, 1);
  } else {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    if (lua_isnil(L, 2)) {
      lua_pushliteral(L, "=(load)");
    } else {
      lua_pushvalue(L, 2);
    }
    // The pieces are gathered first: the chunk is checked as a whole.
    lua_newtable(L);
    const int pieces = lua_gettop(L);
    int count = 0;
    for (;;) {
      lua_pushvalue(L, 1);
      lua_call(L, 0, 1);
      if (lua_isnil(L, -1) || (lua_type(L, -1) == LUA_TSTRING && lua_objlen(L, -1) == 0)) {
        lua_pop(L, 1);
        break;
      }
      if (lua_type(L, -1) != LUA_TSTRING) {
        lua_pushnil(L);
        lua_pushliteral(L, "reader function must return a string");
        return 2;
      }
      lua_rawseti(L, pieces, ++count);
    }
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, pieces, i);
      luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    lua_remove(L, pieces);
  }
  const char* chunkName = luaL_checkstring(L, -2);
  return loaded(L, loadText(L, chunkName, env));
}

// loadstring(text [, chunkname]): load for text only.
int scriptLoadString(lua_State* L) {
  luaL_checktype(L, 1, LUA_TSTRING);
  return scriptLoad(L);
}

// loadfile(name [, mode [, env]]): nil and a message for a refused or missing file.
int scriptLoadFile(lua_State* L) {
  const int env = 3;
  lua_settop(L, env);
  const int status = pushScriptFile(L, 1, "loadfile");
  if (status != 0) return loaded(L, status);
  return loaded(L, loadText(L, lua_tostring(L, -2), env));
}

// dofile(name): runs the file's chunk and gives its results; every failure is an error.
int scriptDoFile(lua_State* L) {
  lua_settop(L, 1);
  int status = pushScriptFile(L, 1, "dofile");
  if (status == 0) status = loadText(L, lua_tostring(L, -2), 0);
  if (status != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 2;
}

// A module require found: its text and the name it is known by, or the reason none
// could be used.
struct ModuleSearch {
  std::optional<std::string> text;
  std::string shown;
  std::string error;
};

// The module name as a relative path ("sub.part" and "sub/part": sub/part), or none for
// a name that is not words joined by dots.
std::optional<std::string> modulePath(std::string_view name) {
  std::string relative;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find_first_of("./", start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return std::nullopt;
    relative += (relative.empty() ? "" : "/") + std::string(part);
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

// The search path a script starts with: its mod's folder first, then the game folder.
std::string defaultSearchPath(const std::string& scriptPath) {
  const std::string mod = LuaLoader::modFolder(scriptPath);
  std::string path = mod.empty() ? std::string() : mod + "?.lua;" + mod + "?/init.lua;";
  return path + "./?.lua;./?/init.lua";
}

// At most this many entries of a search path are tried: far more than any search path
// lists, while a script's path of millions of entries would hold the game inside one
// call, where no instruction count reaches.
constexpr size_t kMaxSearchEntries = 256;
// A candidate longer than this names no file (the system takes no longer path).
constexpr size_t kMaxCandidate = 4096;

// The entries of a search path (";" between them, ";;" for the default path), at most
// kMaxSearchEntries; `cut` says whether more were left out.
std::vector<std::string> searchEntries(const std::string& path, const std::string& scriptPath, bool& cut) {
  std::vector<std::string> entries;
  cut = false;
  std::string piece;
  auto keep = [&](std::string entry) {
    if (entry.empty()) return;
    if (entries.size() == kMaxSearchEntries) {
      cut = true;
      return;
    }
    entries.push_back(std::move(entry));
  };
  for (size_t at = 0; at < path.size() && !cut; ++at) {
    if (path[at] != ';') {
      piece += path[at];
      continue;
    }
    keep(std::move(piece));
    piece.clear();
    if (at + 1 < path.size() && path[at + 1] == ';') {
      const std::string fallback = defaultSearchPath(scriptPath);
      for (size_t from = 0; from <= fallback.size() && !cut;) {
        const size_t end = std::min(fallback.find(';', from), fallback.size());
        keep(fallback.substr(from, end - from));
        from = end + 1;
      }
      ++at;
    }
  }
  keep(std::move(piece));
  return entries;
}

// Each entry of the search path with every "?" replaced by the module's path. Each
// candidate goes through the scripts' read check: one outside the game folder is refused
// without being looked at, one that is not there is passed over, and the first one that
// is there is the module, read whole as a regular file (a pipe, a folder or a hard link
// out of the mod is refused, not passed over).
ModuleSearch searchModule(std::string_view name, const std::string& path, const std::string& scriptPath) {
  ModuleSearch search;
  const std::string quoted = "module '" + std::string(name) + "' not found:";
  const std::optional<std::string> relative = modulePath(name);
  if (!relative) {
    search.error = quoted + " a module name is words joined by dots";
    return search;
  }
  bool cut = false;
  const std::vector<std::string> entries = searchEntries(path, scriptPath, cut);
  search.error = quoted;
  for (const std::string& entry : entries) {
    const size_t marks = static_cast<size_t>(std::count(entry.begin(), entry.end(), '?'));
    if (entry.size() - marks + marks * relative->size() > kMaxCandidate) {
      search.error += "\n\tno file for '" + entry.substr(0, 64) + "...': the name would be too long";
      continue;
    }
    std::string candidate = entry;
    for (size_t q = candidate.find('?'); q != std::string::npos; q = candidate.find('?', q + relative->size()))
      candidate.replace(q, 1, *relative);
    std::filesystem::path resolved;
    try {
      resolved = runtime::sys::Sandbox::checkRead(candidate, "require");
    } catch (const std::exception& e) {
      search.error += "\n\t" + std::string(e.what());
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(resolved, ec))) {
      search.error += "\n\tno file '" + candidate + "'";
      continue;
    }
    search.shown = candidate;
    try {
      search.text = runtime::sys::Sandbox::readText(candidate, "require");
    } catch (const std::exception& e) {
      search.error = "error loading module '" + std::string(name) + "' from file '" + candidate + "':\n\t" + e.what();
    }
    return search;
  }
  if (cut)
    search.error +=
        "\n\tpackage.path has more than " + std::to_string(kMaxSearchEntries) + " entries: the rest were not searched";
  return search;
}

// The package table's `loaded`, pushed; a new one when a script replaced it.
void pushLoadedTable(lua_State* L) {
  lua_pushlightuserdata(L, &kPackageKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, "loaded");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "loaded");
  }
  lua_remove(L, -2);
}

// The package table's `field`, pushed.
void pushPackageField(lua_State* L, const char* field) {
  lua_pushlightuserdata(L, &kPackageKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, field);
  lua_remove(L, -2);
}

// Pushes the loader of module `name`: its function in package.preload, else the chunk
// of the module file found through package.path; 0, or 1 with the reason there is none
// pushed instead. (No C++ value is alive where the caller raises it.)
int pushModuleLoader(lua_State* L, const char* name, size_t length) {
  pushPackageField(L, "preload");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) return 0;
  }
  lua_pop(L, 1);
  pushPackageField(L, "path");
  if (!lua_isstring(L, -1)) {
    lua_pop(L, 1);
    lua_pushliteral(L, "'package.path' must be a string");
    return 1;
  }
  bool found = false;
  {
    const std::string path(lua_tostring(L, -1));
    lua_pop(L, 1);
    const LuaState* state = LuaState::of(L);
    const ModuleSearch search = searchModule({name, length}, path, state ? state->scriptName() : std::string());
    found = search.text.has_value();
    if (found) {
      lua_pushfstring(L, "@%s", search.shown.c_str());
      lua_pushlstring(L, search.text->data(), search.text->size());
    } else {
      lua_pushstring(L, search.error.c_str());
    }
  }
  if (!found) {
    // A script that points package.cpath somewhere learns why nothing there is tried.
    pushPackageField(L, "cpath");
    const bool cpath = lua_isstring(L, -1) && lua_objlen(L, -1) > 0;
    lua_pop(L, 1);
    if (cpath) {
      lua_pushliteral(L, "\n\tno C module is loaded: package.cpath is not searched");
      lua_concat(L, 2);
    }
    return 1;
  }
  if (loadText(L, lua_tostring(L, -2), 0) != 0) {
    lua_pushfstring(L, "error loading module '%s' from file '%s':\n\t%s", name, lua_tostring(L, -2) + 1,
                    lua_tostring(L, -1));
    lua_replace(L, -3);
    lua_pop(L, 1);
    return 1;
  }
  lua_remove(L, -2);
  return 0;
}

// require(name): package.loaded's value, else the module's loader (package.preload, or
// the file found through package.path) run once with the name, its result kept in
// package.loaded.
int scriptRequire(lua_State* L) {
  size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  lua_settop(L, 1);
  pushLoadedTable(L);
  const int cache = 2;
  lua_getfield(L, cache, name);
  if (lua_touserdata(L, -1) == &kLoadingMark) return luaL_error(L, "loop or previous error loading module '%s'", name);
  if (lua_toboolean(L, -1)) return 1;
  lua_pop(L, 1);
  if (pushModuleLoader(L, name, length) != 0) return lua_error(L);
  lua_pushlightuserdata(L, &kLoadingMark);
  lua_setfield(L, cache, name);
  lua_pushvalue(L, 1);
  if (lua_pcall(L, 1, 1, 0) != 0) {
    // A module that failed may be required again.
    lua_pushnil(L);
    lua_setfield(L, cache, name);
    return lua_error(L);
  }
  if (!lua_isnil(L, -1)) lua_setfield(L, cache, name);
  lua_getfield(L, cache, name);
  if (lua_touserdata(L, -1) == &kLoadingMark) {
    lua_pushboolean(L, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, cache, name);
  }
  return 1;
}

}  // namespace

int LuaLoader::loadFile(lua_State* L, const std::string& path) {
  const int status = pushFileText(L, path.c_str(), path.c_str());
  if (status != 0) return status;
  lua_pushfstring(L, "@%s", path.c_str());
  lua_insert(L, -2);
  const int loadStatus = loadText(L, lua_tostring(L, -2), 0);
  lua_remove(L, -2);
  return loadStatus;
}

void LuaLoader::install(lua_State* L, int env, int package) {
  const LuaState* state = LuaState::of(L);
  lua_pushstring(L, defaultSearchPath(state ? state->scriptName() : std::string()).c_str());
  lua_setfield(L, package, "path");
  lua_pushlightuserdata(L, &kPackageKey);
  lua_pushvalue(L, package);
  lua_rawset(L, LUA_REGISTRYINDEX);
  const luaL_Reg loaders[] = {{"load", scriptLoad},         {"loadstring", scriptLoadString},
                              {"loadfile", scriptLoadFile}, {"dofile", scriptDoFile},
                              {"require", scriptRequire}};
  for (const luaL_Reg& loader : loaders) {
    lua_pushcfunction(L, loader.func);
    lua_setfield(L, env, loader.name);
  }
}

std::string LuaLoader::modFolder(const std::string& scriptPath) {
  std::vector<std::string> parts;
  for (const auto& part : std::filesystem::path(scriptPath).lexically_normal()) parts.push_back(part.string());
  if (parts.size() < 3 || parts[0] != "mods" || parts[1].empty() || parts[1] == "..") return {};
  return "mods/" + parts[1] + "/";
}

}  // namespace vortalua
