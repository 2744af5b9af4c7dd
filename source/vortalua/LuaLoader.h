#pragma once
// Every way Lua code gets into a script's state: the script file itself, `load`,
// `loadstring`, `loadfile`, `dofile` and `require`. Only text chunks load (LuaJIT runs
// binary chunks unchecked, and a forged one corrupts memory); files are read through
// the scripts' path check; a chunk loaded at run time gets the environment of the
// script function that loaded it; require takes a module from package.loaded,
// package.preload or a file found through package.path, every candidate file judged by
// the scripts' read check, and never loads a C module.
#include <lua.hpp>

#include <string>

namespace vortalua {

class LuaLoader {
 public:
  // Like luaL_loadfile: 0 and the chunk pushed, or an error status and the message.
  // The file is not path-checked (the game chose it), but it must be a text chunk in a
  // regular file.
  static int loadFile(lua_State* L, const std::string& path);
  // Sets load, loadstring, loadfile, dofile and require in the environment table at
  // `env`; `package` is the table scripts see as package, whose `loaded` is require's
  // cache. Its `path` starts as the script's mod folder, then the game folder.
  static void install(lua_State* L, int env, int package);
  // The folder of the script's mod ("mods/<name>/") for a script path, or "".
  static std::string modFolder(const std::string& scriptPath);
};

}  // namespace vortalua
