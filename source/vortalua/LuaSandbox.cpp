#include "vortalua/LuaSandbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "runtime/ScriptOutput.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/DiskQuota.h"
#include "runtime/sys/Sandbox.h"
#include "runtime/sys/ScriptWrite.h"
#include "vortalua/LuaLoader.h"

namespace vortalua {

namespace {

// The registry slot holding the state's own versions of the guarded functions.
char kOriginalsKey;

// What scripts get of the opened libraries, unchanged ("" is the base library). The
// pattern functions are copied as the state holds them now, so a replacement installed
// before the sandbox is what scripts get.
const char* const kKept[][2] = {
    {"", "assert"},        {"", "collectgarbage"},  {"", "error"},         {"", "gcinfo"},
    {"", "ipairs"},        {"", "next"},            {"", "pairs"},         {"", "pcall"},
    {"", "rawequal"},        {"", "rawget"},        {"", "rawlen"},
    {"", "rawset"},        {"", "select"},          {"", "setmetatable"},  {"", "tonumber"},
    {"", "tostring"},      {"", "type"},            {"", "unpack"},        {"", "xpcall"},
    {"", "_VERSION"},      {"string", "byte"},      {"string", "char"},    {"string", "find"},
    {"string", "format"},  {"string", "gmatch"},    {"string", "gsub"},    {"string", "len"},
    {"string", "lower"},   {"string", "match"},     {"string", "rep"},     {"string", "reverse"},
    {"string", "sub"},     {"string", "upper"},     {"table", "concat"},   {"table", "foreach"},
    {"table", "foreachi"}, {"table", "getn"},       {"table", "insert"},   {"table", "maxn"},
    {"table", "move"},     {"table", "pack"},       {"table", "remove"},   {"table", "sort"},
    {"table", "unpack"},   {"math", "abs"},         {"math", "acos"},      {"math", "asin"},
    {"math", "atan"},      {"math", "atan2"},       {"math", "ceil"},      {"math", "cos"},
    {"math", "cosh"},      {"math", "deg"},         {"math", "exp"},       {"math", "floor"},
    {"math", "fmod"},      {"math", "frexp"},       {"math", "huge"},      {"math", "ldexp"},
    {"math", "log"},       {"math", "log10"},       {"math", "max"},       {"math", "min"},
    {"math", "mod"},       {"math", "modf"},        {"math", "pi"},        {"math", "pow"},
    {"math", "rad"},       {"math", "random"},      {"math", "randomseed"}, {"math", "sin"},
    {"math", "sinh"},      {"math", "sqrt"},        {"math", "tan"},       {"math", "tanh"},
    {"bit", "arshift"},    {"bit", "band"},         {"bit", "bnot"},       {"bit", "bor"},
    {"bit", "bswap"},      {"bit", "bxor"},         {"bit", "lshift"},     {"bit", "rol"},
    {"bit", "ror"},        {"bit", "rshift"},       {"bit", "tobit"},      {"bit", "tohex"},
    {"coroutine", "create"}, {"coroutine", "isyieldable"}, {"coroutine", "resume"},
    {"coroutine", "running"}, {"coroutine", "status"}, {"coroutine", "wrap"}, {"coroutine", "yield"},
    {"os", "clock"},       {"os", "date"},          {"os", "difftime"},    {"os", "getenv"},
    {"os", "time"},        {"io", "flush"},         {"io", "read"},        {"io", "stderr"},
    {"io", "stdout"},      {"io", "type"},
    {"debug", "traceback"},
};

// The libraries a script's `require` gives without looking for a file.
const char* const kLibraries[] = {"string", "table", "math", "bit", "coroutine", "os", "io", "debug"};

// Pushes the state's own `name` (from the registry).
void pushOriginal(lua_State* L, const char* name) {
  lua_pushlightuserdata(L, &kOriginalsKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, name);
  lua_remove(L, -2);
}

// The library's handles on the game's console, kept with the originals.
const char* const kConsoles[] = {"io.stdout", "io.stderr"};

// Calls the state's own `name` with the arguments on the stack.
int callOriginal(lua_State* L, const char* name) {
  pushOriginal(L, name);
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Replaces the path argument at `index` with the checked path, or raises the refusal.
void checkArgument(lua_State* L, int index, LuaSandbox::Access access, const char* action) {
  size_t length = 0;
  const char* path = luaL_checklstring(L, index, &length);
  if (!LuaSandbox::pushChecked(L, path, length, access, action)) lua_error(L);
  lua_replace(L, index);
}

// Files a script opened for writing, by their handle: where their bytes count, and for
// a file written whole, the replacement that takes the name when it is closed.
struct OpenWrite {
  std::string owner;
  std::string shown;
  std::filesystem::path target;
  int replacement = -1;
};

std::unordered_map<const void*, OpenWrite>& openWrites() {
  static auto* open = new std::unordered_map<const void*, OpenWrite>();
  return *open;
}

// Raises the refusal a C++ check gave (no C++ exception crosses a Lua frame).
template <typename Work>
void orRaise(lua_State* L, Work&& work) {
  bool failed = false;
  try {
    work();
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
    failed = true;
  }
  if (failed) lua_error(L);
}

// Opens the checked path at 1 for writing: "w" modes write a new file that replaces the
// name when closed, "a" and "r+" write the file in place. Returns what io.open returns.
int openForWriting(lua_State* L, const std::string& shown, const char* mode) {
  namespace fs = std::filesystem;
  using runtime::sys::ScriptWrite;
  const fs::path target = lua_tostring(L, 1);
  const bool plus = std::strchr(mode, '+') != nullptr;
  int fd = -1;
  std::string error;
  orRaise(L, [&] {
    if (mode[0] == 'w')
      fd = ScriptWrite::openReplacement(target, shown, "io.open", error);
    else
      fd = ScriptWrite::openInPlace(target, shown, mode[0] == 'a' ? O_APPEND | O_CREAT | (plus ? O_RDWR : O_WRONLY) : O_RDWR,
                                    "io.open", error);
  });
  if (fd < 0) {
    lua_settop(L, 0);
    lua_pushnil(L);
    lua_pushfstring(L, "%s: %s", shown.c_str(), error.c_str());
    return 2;
  }
  // The library opens the very file checked here, by its descriptor.
  lua_settop(L, 2);
  lua_pushfstring(L, "/proc/self/fd/%d", fd);
  lua_replace(L, 1);
  const int results = callOriginal(L, "io.open");
  if (lua_type(L, 1) != LUA_TUSERDATA) {
    ::close(fd);
    if (mode[0] == 'w') ::unlink(runtime::sys::AtomicFile::temporaryFor(target).c_str());
    return results;
  }
  OpenWrite& open = openWrites()[lua_touserdata(L, 1)];
  open = OpenWrite{runtime::sys::DiskQuota::owner(), shown, target, -1};
  if (mode[0] == 'w')
    open.replacement = fd;
  else
    ::close(fd);
  return results;
}

int ioOpen(lua_State* L) {
  const char* mode = luaL_optstring(L, 2, "r");
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  const std::string shown = luaL_checkstring(L, 1);
  checkArgument(L, 1, writes ? LuaSandbox::Access::OpenWrite : LuaSandbox::Access::OpenRead, "io.open");
  if (!writes || !std::strchr("rwa", mode[0])) return callOriginal(L, "io.open");
  return openForWriting(L, shown, mode);
}

// The bytes a write call hands over (its strings and numbers, from 2 on).
std::size_t bytesToWrite(lua_State* L) {
  std::size_t bytes = 0;
  for (int i = 2; i <= lua_gettop(L); ++i) {
    size_t length = 0;
    if (lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER) lua_tolstring(L, i, &length);
    bytes += length;
  }
  return bytes;
}

// Whether the handle at 1 is the game's standard output or standard error.
bool isConsole(lua_State* L) {
  for (const char* name : kConsoles) {
    pushOriginal(L, name);
    const bool same = lua_rawequal(L, 1, -1);
    lua_pop(L, 1);
    if (same) return true;
  }
  return false;
}

// A handle's write, counted to the quota of the mod that opened the file first; on the
// console, within the script's output allowance, as print is.
int fileWrite(lua_State* L) {
  const auto found = openWrites().find(lua_touserdata(L, 1));
  if (found != openWrites().end()) {
    const auto bytes = static_cast<std::int64_t>(bytesToWrite(L));
    orRaise(L, [&] { runtime::sys::ScriptWrite::charge(found->second.owner, bytes, found->second.shown); });
  } else if (isConsole(L) && !runtime::ScriptOutput::allow(bytesToWrite(L))) {
    // Dropped as a suppressed print is: the library writes nothing and answers as for
    // a write that went through.
    lua_settop(L, 1);
  }
  return callOriginal(L, "file.write");
}

// After the library closed a handle: a file written whole takes its name now.
int finishWrite(lua_State* L, const void* handle, int results) {
  const auto found = openWrites().find(handle);
  if (found == openWrites().end()) return results;
  OpenWrite open = std::move(found->second);
  openWrites().erase(found);
  std::string error;
  if (open.replacement < 0 || runtime::sys::ScriptWrite::finish(open.replacement, open.target, open.owner, error))
    return results;
  lua_settop(L, 0);
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", open.shown.c_str(), error.c_str());
  return 2;
}

int fileClose(lua_State* L) {
  const void* handle = lua_touserdata(L, 1);
  return finishWrite(L, handle, callOriginal(L, "file.close"));
}

int fileCollect(lua_State* L) {
  const void* handle = lua_touserdata(L, 1);
  return finishWrite(L, handle, callOriginal(L, "file.__gc"));
}

// The default output, pushed at 1 (io.write and io.close without a file use it).
void pushDefaultOutput(lua_State* L) {
  pushOriginal(L, "io.output");
  lua_call(L, 0, 1);
  lua_insert(L, 1);
}

int ioWrite(lua_State* L) {
  pushDefaultOutput(L);
  return fileWrite(L);
}

int ioClose(lua_State* L) {
  if (lua_isnone(L, 1)) pushDefaultOutput(L);
  const void* handle = lua_touserdata(L, 1);
  return finishWrite(L, handle, callOriginal(L, "io.close"));
}

// With no file name these use the default input, which is an empty file.
int ioLines(lua_State* L) {
  if (!lua_isnoneornil(L, 1)) checkArgument(L, 1, LuaSandbox::Access::OpenRead, "io.lines");
  return callOriginal(L, "io.lines");
}

int ioInput(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) checkArgument(L, 1, LuaSandbox::Access::OpenRead, "io.input");
  return callOriginal(L, "io.input");
}

// A file named as the default output is opened as io.open(name, "w") opens it.
int ioOutput(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    const std::string shown = lua_tostring(L, 1);
    checkArgument(L, 1, LuaSandbox::Access::OpenWrite, "io.output");
    lua_settop(L, 1);
    lua_pushliteral(L, "w");
    openForWriting(L, shown, "w");
    if (lua_type(L, 1) != LUA_TUSERDATA) return luaL_error(L, "io.output: %s", lua_tostring(L, 2));
    lua_settop(L, 1);
  }
  return callOriginal(L, "io.output");
}

int osRemove(lua_State* L) {
  checkArgument(L, 1, LuaSandbox::Access::Write, "os.remove");
  return callOriginal(L, "os.remove");
}

int osRename(lua_State* L) {
  checkArgument(L, 1, LuaSandbox::Access::Write, "os.rename");
  checkArgument(L, 2, LuaSandbox::Access::Write, "os.rename");
  return callOriginal(L, "os.rename");
}

// Only a table's metatable: the string metatable and those of the library's userdata
// are the state's own.
int scriptGetmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (lua_type(L, 1) != LUA_TTABLE || !lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  luaL_getmetafield(L, 1, "__metatable");
  return 1;
}

// The function `getfenv`/`setfenv` is about: a function argument or the one running at
// a call level (pushed), or nothing for level 0 (the thread).
bool pushSubject(lua_State* L, const char* name) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return true;
  }
  const int level = static_cast<int>(luaL_optinteger(L, 1, 1));
  if (level < 0) luaL_argerror(L, 1, "level must be non-negative");
  if (level == 0) return false;
  lua_Debug ar;
  if (!lua_getstack(L, level, &ar)) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  if (lua_isnil(L, -1)) luaL_error(L, "%s: no function environment for call level %d", name, level);
  return true;
}

// A built-in function's environment is the state's own; a script asking for it gets
// its own globals instead.
int scriptGetfenv(lua_State* L) {
  if (!pushSubject(L, "getfenv") || lua_iscfunction(L, -1)) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    return 1;
  }
  lua_getfenv(L, -1);
  return 1;
}

int scriptSetfenv(lua_State* L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  if (!pushSubject(L, "setfenv")) {
    lua_pushthread(L);
    lua_pushvalue(L, 2);
    lua_setfenv(L, -2);
    return 0;
  }
  if (lua_iscfunction(L, -1)) return luaL_error(L, "setfenv: a built-in function's environment cannot be changed");
  lua_pushvalue(L, 2);
  lua_setfenv(L, -2);
  return 1;
}

// print as the base library's, within the script's output allowance.
int scriptPrint(lua_State* L) {
  const int count = lua_gettop(L);
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= count; ++i) {
    if (i > 1) lua_pushliteral(L, "\t");
    lua_pushvalue(L, count + 1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
  }
  lua_pushliteral(L, "\n");
  lua_concat(L, std::max(1, 2 * count));
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  if (runtime::ScriptOutput::allow(length)) {
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
  }
  return 0;
}

const struct {
  const char* library;
  const char* name;
  lua_CFunction function;
} kGuarded[] = {
    {"", "print", scriptPrint},
    {"", "getmetatable", scriptGetmetatable},
    {"", "getfenv", scriptGetfenv},
    {"", "setfenv", scriptSetfenv},
    {"io", "open", ioOpen},
    {"io", "lines", ioLines},
    {"io", "input", ioInput},
    {"io", "output", ioOutput},
    {"io", "write", ioWrite},
    {"io", "close", ioClose},
    {"os", "remove", osRemove},
    {"os", "rename", osRename},
};

// The methods of the library's file handles that the sandbox takes over (the originals
// are kept as "file.<name>").
const struct {
  const char* name;
  lua_CFunction function;
} kFileMethods[] = {{"write", fileWrite}, {"close", fileClose}, {"__gc", fileCollect}};

// The table `library` of the table at `from` ("" is that table itself), pushed; made
// when `create` is set, else nil when missing.
void pushLibrary(lua_State* L, int from, const char* library, bool create) {
  if (!*library) {
    lua_pushvalue(L, from);
    return;
  }
  lua_getfield(L, from, library);
  if (lua_istable(L, -1) || !create) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setfield(L, from, library);
}

// The state's own versions of the guarded functions, under "library.name".
void keepOriginals(lua_State* L, int opened) {
  lua_pushlightuserdata(L, &kOriginalsKey);
  lua_newtable(L);
  for (const auto& guarded : kGuarded) {
    pushLibrary(L, opened, guarded.library, false);
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, guarded.name);
      lua_setfield(L, -3, (std::string(guarded.library) + "." + guarded.name).c_str());
    }
    lua_pop(L, 1);
  }
  pushLibrary(L, opened, "io", false);
  if (lua_istable(L, -1))
    for (const char* console : kConsoles) {
      lua_getfield(L, -1, std::strchr(console, '.') + 1);
      lua_setfield(L, -3, console);
    }
  lua_pop(L, 1);
  luaL_getmetatable(L, LUA_FILEHANDLE);
  if (lua_istable(L, -1))
    for (const auto& method : kFileMethods) {
      lua_getfield(L, -1, method.name);
      lua_setfield(L, -3, (std::string("file.") + method.name).c_str());
      lua_pushcfunction(L, method.function);
      lua_setfield(L, -2, method.name);
    }
  lua_pop(L, 1);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Reads without a file read nothing rather than wait on the game's standard input.
void emptyDefaultInput(lua_State* L, int opened) {
  pushLibrary(L, opened, "io", false);
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "input");
    lua_pushliteral(L, "/dev/null");
    if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

}  // namespace

bool LuaSandbox::pushChecked(lua_State* L, const char* path, size_t length, Access access, const char* action) {
  namespace fs = std::filesystem;
  try {
    const std::string_view given(path, length);
    const bool writes = access == Access::Write || access == Access::OpenWrite;
    const fs::path resolved = writes ? runtime::sys::Sandbox::checkWrite(given, action)
                                     : runtime::sys::Sandbox::checkRead(given, action);
    // A file opened for reading is judged as every script read is (a regular file with
    // one name, no larger than a text read whole may be, since the handle's read("*a")
    // takes it whole); a missing name or a folder is left to the library, as it always was.
    if (access == Access::OpenRead) {
      std::error_code ec;
      const fs::file_status status = fs::symlink_status(resolved, ec);
      if (fs::exists(status) && !fs::is_directory(status))
        runtime::sys::Sandbox::openRead(given, action, runtime::sys::RegularFile::kTextLimit);
    }
    if (access == Access::OpenWrite) {
      std::error_code ec;
      const fs::file_type type = fs::status(resolved, ec).type();
      if (type == fs::file_type::fifo || type == fs::file_type::socket || type == fs::file_type::character ||
          type == fs::file_type::block) {
        lua_pushfstring(L, "%s: refused \"%s\": it is not a regular file", action, std::string(given).c_str());
        return false;
      }
    }
    lua_pushstring(L, resolved.c_str());
    return true;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
    return false;
  }
}

void LuaSandbox::apply(lua_State* L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  const int opened = lua_gettop(L);
  emptyDefaultInput(L, opened);
  keepOriginals(L, opened);
  lua_newtable(L);
  const int env = lua_gettop(L);
  for (const auto& [library, name] : kKept) {
    pushLibrary(L, opened, library, false);
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, name);
      // A few library functions are Lua code of LuaJIT's own, made in the opened
      // globals: their environment would lead back there.
      if (lua_isfunction(L, -1) && !lua_iscfunction(L, -1)) {
        lua_pushvalue(L, env);
        lua_setfenv(L, -2);
      }
      if (!lua_isnil(L, -1)) {
        pushLibrary(L, env, library, true);
        lua_insert(L, -2);
        lua_setfield(L, -2, name);
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_pushvalue(L, env);
  lua_setfield(L, env, "_G");
  // Functions made from here on are made in the script environment.
  lua_pushvalue(L, env);
  lua_replace(L, LUA_GLOBALSINDEX);
  for (const auto& guarded : kGuarded) {
    pushLibrary(L, env, guarded.library, true);
    lua_pushcfunction(L, guarded.function);
    lua_setfield(L, -2, guarded.name);
    lua_pop(L, 1);
  }
  // The package table is the script's own: require reads its `loaded`, `preload` and
  // `path` (set by the loader). No C module loads, so `cpath` leads nowhere and
  // `loaders` is kept only for scripts that add to it.
  lua_newtable(L);
  const int package = lua_gettop(L);
  lua_pushliteral(L, "");
  lua_setfield(L, package, "cpath");
  lua_newtable(L);
  lua_setfield(L, package, "preload");
  lua_newtable(L);
  lua_setfield(L, package, "loaders");
  lua_newtable(L);
  for (const char* library : kLibraries) {
    lua_getfield(L, env, library);
    lua_setfield(L, -2, library);
  }
  lua_pushvalue(L, env);
  lua_setfield(L, -2, "_G");
  lua_pushvalue(L, package);
  lua_setfield(L, -2, "package");
  lua_setfield(L, package, "loaded");
  LuaLoader::install(L, env, package);
  lua_setfield(L, env, "package");
  // Methods on strings ("x"):upper() look in the scripts' string table.
  lua_pushliteral(L, "");
  if (lua_getmetatable(L, -1)) {
    lua_getfield(L, env, "string");
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
  }
  lua_settop(L, opened - 1);
}

}  // namespace vortalua
