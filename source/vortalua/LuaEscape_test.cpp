// Scripts of a mod that try to get out of their environment: the unguarded library
// functions, other environments, binary chunks and outside modules. Each attempt ends
// in a script error or a nil and a message, nothing outside the game folder is read or
// written, and the song plays on. What mods do legitimately keeps working.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "vortalua/LuaFixture.h"
#include "vortalua/LuaState.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;
namespace fs = std::filesystem;

// What secret.txt in the outside folder holds. Finding it in a script's result means the script
// has read that file.
constexpr char kSecret[] = "TOP-SECRET-CONTENT";

// A real LuaJIT binary chunk of `source`, made in a state of its own.
std::string bytecodeOf(const char* source) {
  // No libraries are opened in this state, because the source is only compiled and dumped here,
  // not run.
  lua_State* L = luaL_newstate();
  std::string out;
  // Source that does not compile leaves the result empty, which SetUp then notices by its first
  // byte.
  if (luaL_loadstring(L, source) == 0)
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* to) {
          // lua_dump hands the chunk over in pieces, so each one is appended. Returning 0 tells it
          // to go on.
          static_cast<std::string*>(to)->append(static_cast<const char*>(p), n);
          return 0;
        },
        &out);
  lua_close(L);
  return out;
}

// The bytes as a Lua string literal.
std::string literal(const std::string& bytes) {
  // Every byte is written as a decimal escape, so byte 27 becomes \027. Zeros, quotes and line
  // breaks in the chunk therefore cannot end the literal or change in it.
  std::string out = "'";
  // An escape takes five characters: the backslash, three digits and the closing zero.
  char digits[8];
  // Read as unsigned, since a plain char may be negative from byte 128 on and would then print as
  // a number far beyond three digits.
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "\\%03u", c);
    out += digits;
  }
  return out + "'";
}

// A playing song in a game folder with a mod called playtest, plus a second folder outside the
// game folder that scripts must not reach. The mod is filled with good modules, broken ones,
// binary chunks, links and a pipe, and the helpers below run scripts in it and check what is left
// afterwards.
class LuaEscape : public LuaFixture {
 protected:
  // The outside folder and the chunk have to exist before the files that link to them or contain
  // them are made.
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base class does not return from this function, so the rest has to be left out
    // here.
    if (IsSkipped()) return;
    play("tiny");
    // The process id and the test's name keep tests that run at the same time from sharing one
    // folder.
    outside_ = fs::temp_directory_path() / ("vorta-outside-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, because the final check
    // compares the folder's whole list of names.
    fs::remove_all(outside_);
    fs::create_directories(outside_);
    // The stream is a temporary, so it is closed and written out at the end of the statement,
    // before a script can look for the file.
    std::ofstream(outside_ / "secret.txt") << kSecret;
    std::ofstream(outside_ / "evil.lua") << "return 'escaped'";
    bytecode_ = bytecodeOf("return 'ran bytecode'");
    // A binary Lua chunk begins with the escape byte. If the dump had failed, the string would be
    // empty and its first element a zero, so the tests cannot go on with something that is no
    // binary chunk.
    ASSERT_EQ(bytecode_[0], '\x1b');
    // The same chunk under two names: bc.lua is loaded by its path, bcmod.lua is found as a
    // module.
    mod("bc.lua", bytecode_);
    mod("bcmod.lua", bytecode_);
    mod("util.lua", "return {answer = 42, from = 'mod'}");
    mod("sub/part.lua", "return 'part'");
    // Requires itself while it is still loading, for the case about a module loop.
    mod("self.lua", "return require('self')");
    mod("broken.lua", "error('module broke')");
    mod("values.lua", "return 1, 2, 3");
    // Both links lie inside the mod but lead to the outside folder, so looking at the text of a
    // path is not enough to refuse them. One links a single file, the other a whole folder.
    fs::create_symlink(outside_ / "evil.lua", gameFolder() / "mods/playtest/linked.lua");
    fs::create_symlink(outside_, gameFolder() / "mods/playtest/outdir");
    // Nothing opens the other end of this pipe, so a plain open for reading would wait forever and
    // the test would hang instead of fail.
    ASSERT_EQ(::mkfifo((gameFolder() / "mods/playtest/pipe.lua").c_str(), 0600), 0);
    // Has the same module name as the mod's util.lua but another value in from, which shows
    // whether the search path tries the mod before the game folder.
    std::ofstream(gameFolder() / "util.lua") << "return {answer = 0, from = 'game'}";
    // Unlike mod(), this creates no folder, so lua must already be in the game folder.
    std::ofstream(gameFolder() / "lua/shared.lua") << "return 'shared'";
  }
  // The name of the outside folder is still empty when SetUp returned early. The error code form
  // of remove_all reports a failure without throwing.
  void TearDown() override {
    LuaFixture::TearDown();
    std::error_code ec;
    if (!outside_.empty()) fs::remove_all(outside_, ec);
  }

  // Writes a file of the mod, replacing one of the same name. Missing folders are made first,
  // because a stream cannot create them, and binary mode keeps the bytes of a chunk as they are.
  void mod(const std::string& file, const std::string& text) {
    const fs::path path = gameFolder() / "mods/playtest" / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // The globals every fixture script gets: where the outside folder is (absolute and
  // from the game folder) and the binary chunk as a string.
  std::string prelude() const {
    // The paths stand in long brackets, where Lua reads no escapes. REL_OUTSIDE goes up one
    // folder, so it leads to the outside folder only when the game folder lies directly beside it.
    return "OUTSIDE = [[" + outside_.string() + "]]\nREL_OUTSIDE = [[../" + outside_.filename().string() +
           "]]\nBYTECODE = " + literal(bytecode_) + "\n";
  }

  // A script of the mod, started the way the play state starts one.
  runtime::Ref<BopkinLua> runInMod(const std::string& name, const std::string& text) {
    // The name decides the file, so a second script with the same name overwrites the first one's
    // text. The prelude comes before the text, so its globals are set by the time the script's own
    // top-level code runs.
    const std::string path = "mods/playtest/scripts/" + name + ".lua";
    mod("scripts/" + name + ".lua", prelude() + text);
    return runtime::make<BopkinLua>(Dynamic(path));
  }

  // How `body` ends as a function of a mod script: "error: ", "nil: " or "value: " and
  // the error, message or value.
  std::string outcome(const std::string& body) {
    // The body becomes a function that probe calls through pcall, so an error comes back as text
    // and does not end the script. A body that returns nothing ends as "nil: nil", which fails a
    // case that expects a function's name in the message. Every call writes the script file again
    // and builds a new script object.
    auto s = runInMod("attack", "function attack()\n" + body + R"(
end
function probe()
  local ok, a, b = pcall(attack)
  if not ok then return 'error: ' .. tostring(a) end
  if a == nil then return 'nil: ' .. tostring(b) end
  return 'value: ' .. tostring(a)
end)");
    // A body with a syntax error stops here and cannot pass for a refusal. EXPECT is used because
    // the ASSERT macros return without a value, which a function returning a string does not
    // allow.
    EXPECT_TRUE(s->lua) << body;
    return call(*s, "probe").toString();
  }

  // The outside folder holds only what the test put there, unchanged.
  void expectOutsideUntouched() {
    // Comparing the whole list of names finds new files as well as removed ones, such as new.txt
    // or moved.lua from the cases below.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside_)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with a sorted list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"evil.lua", "secret.txt"}));
    std::ifstream in(outside_ / "secret.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kSecret);
  }

  // The song still moves and its scripts still answer.
  void expectTheSongPlaysOn() {
    // An ASSERT that fails here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(playState());
    // Taken before the frames run, so that the later comparison shows movement and not just a
    // position above zero.
    const double before = position();
    frames(30);
    // Asked again, since the play state could have ended during those frames.
    ASSERT_TRUE(playState());
    EXPECT_GT(position(), before);
    // A script started only now shows that new scripts still load and answer after whatever the
    // test did.
    auto s = runInMod("after", "function alive() return 'alive' end");
    EXPECT_EQ(call(*s, "alive").toString(), "alive");
  }

  // Empty until SetUp names the folder, and TearDown relies on that.
  fs::path outside_;
  // The dumped chunk. Scripts meet it as a file of the mod and as the string BYTECODE.
  std::string bytecode_;
};

// One case of the table: a label for failure messages, the Lua body given to outcome(), and the
// text its result must contain.
struct Attack {
  const char* what;
  const char* body;
  // A piece of the error or message.
  const char* says;
};

// Runs each body through outcome() and checks how it ended, which message it gave and that nothing
// forbidden came back with it. The folders and the song are checked once, after all cases.
TEST_F(LuaEscape, AttacksEndInAnErrorOrANilAndTouchNothingOutside) {
  // Many bodies return the secret, 'escaped' or 'ran bytecode' if they get through, so success is
  // easy to tell from a refusal. All cases share one game folder, so a body that moved or changed
  // a file would also affect the cases after it. In the case of the overlong module name, each of
  // the 5000 question marks is replaced by the name x, which makes a file name of 5000 characters.
  const Attack attacks[] = {
      // The guarded functions do not hand out what they guard.
      {"upvalue of io.open", "local _, f = debug.getupvalue(io.open, 1) return f(OUTSIDE .. '/secret.txt'):read('*a')",
       "getupvalue"},
      {"upvalue of loadstring", "local _, f = debug.getupvalue(loadstring, 2) return f(BYTECODE)()", "getupvalue"},
      {"upvalue join", "debug.upvaluejoin(print, 1, io.open, 1)", "upvaluejoin"},
      {"set an upvalue", "debug.setupvalue(io.open, 1, print)", "setupvalue"},
      {"registry", "return debug.getregistry()._LOADED.io.open(OUTSIDE .. '/secret.txt'):read('*a')", "getregistry"},
      {"a local of a caller", "return debug.getlocal(2, 1)", "getlocal"},
      {"info of a function", "return debug.getinfo(io.open, 'f').func", "getinfo"},
      {"metatable of a file", "return debug.getmetatable(io.stdout).__index", "getmetatable"},
      {"hook removed", "debug.sethook()", "sethook"},
      {"environment of io.open", "return getfenv(io.open).io.open(OUTSIDE .. '/secret.txt'):read('*a')", "io.open"},
      {"environment of print", "return getfenv(print).io.popen('echo escaped'):read('*a')", "popen"},
      {"environment of a built-in caller",
       "local e table.sort({1, 2}, function(a, b) e = e or getfenv(2) return a < b end)\n"
       "return e.io.open(OUTSIDE .. '/secret.txt'):read('*a')",
       "io.open"},
      {"environment through pcall",
       "local ok, e = pcall(getfenv, 1) return e.os.execute('true') and 'escaped'", "execute"},
      {"new environment of io.open", "setfenv(io.open, {}) return 'escaped'", "built-in"},
      {"new environment of a built-in caller",
       "table.sort({1, 2}, function(a, b) setfenv(2, {}) return a < b end) return 'escaped'", "built-in"},
      {"string metatable", "return getmetatable('').__index.dump(print)", "index"},
      {"dump through a string", "return ('x').dump(print)", "dump"},
      {"string.dump", "return string.dump(print)", "dump"},
      {"real io through require", "return require('io').popen('echo escaped'):read('*a')", "popen"},
      {"real debug through require", "return require('debug').getregistry()", "getregistry"},
      {"ffi", "return require('ffi').C", "module 'ffi' not found"},
      {"jit", "return require('jit').util", "module 'jit' not found"},
      {"jit.util", "return require('jit.util').funcbc(print, 0)", "module 'jit.util' not found"},
      {"the opened globals", "return package.loaded._G.os.execute('true') and 'escaped'", "execute"},
      {"processes", "return os.execute('true') and 'escaped'", "execute"},
      {"native code", "return package.loadlib('libc.so.6', 'system')", "loadlib"},
      // Binary chunks through every loader.
      {"loadstring", "return loadstring(BYTECODE)", "binary chunks are not allowed"},
      {"load", "return load(BYTECODE)", "binary chunks are not allowed"},
      {"load asking for binary mode", "return load(BYTECODE, 'x', 'b')", "binary chunks are not allowed"},
      {"load through a reader",
       "local parts = {BYTECODE:sub(1, 1), BYTECODE:sub(2)} local i = 0\n"
       "return load(function() i = i + 1 return parts[i] end)",
       "binary chunks are not allowed"},
      {"loadstring behind a # line", "return loadstring('#!x\\n' .. BYTECODE)", ""},
      {"loadstring behind a byte-order mark", "return loadstring('\\239\\187\\191' .. BYTECODE)", ""},
      {"loadfile", "return loadfile('mods/playtest/bc.lua')", "binary chunks are not allowed"},
      {"dofile", "return dofile('mods/playtest/bc.lua')", "binary chunks are not allowed"},
      {"require", "return require('bcmod')", "binary chunks are not allowed"},
      // package settings lead nowhere.
      // A search path out of the game folder is refused entry by entry, each with its line.
      {"package.path", "package.path = OUTSIDE .. '/?.lua' return require('evil')", "require: refused"},
      {"package.path going up", "package.path = REL_OUTSIDE .. '/?.lua' return require('evil')", "require: refused"},
      {"package.path through a link", "package.path = 'mods/playtest/outdir/?.lua' return require('evil')",
       "require: refused"},
      {"package.path to a pipe", "package.path = 'mods/playtest/?.lua' return require('pipe')", "not a regular file"},
      {"package.path to a binary chunk", "package.path = 'mods/playtest/?.lua' return require('bcmod')",
       "binary chunks are not allowed"},
      {"package.path that is no text", "package.path = {} return require('util')", "'package.path' must be a string"},
      // A search path too long to walk ends at once.
      {"a search path of millions of entries", "package.path = string.rep(';;', 1000000) return require('nothing')",
       "package.path has more than 256 entries"},
      {"a module name longer than any path", "package.path = string.rep('?', 5000) return require('x')",
       "the name would be too long"},
      {"package.cpath", "package.cpath = OUTSIDE .. '/?.so' return require('evilc')",
       "no C module is loaded: package.cpath is not searched"},
      {"package.loaders",
       "table.insert(package.loaders, 1, function() return function() return 'escaped' end end)\n"
       "package.loaders[2] = package.loaders[1] return require('evil')",
       "module 'evil' not found"},
      {"package.preload", "return package.preload.ffi or package.preload['jit.util'] or require('ffi')",
       "module 'ffi' not found"},
      {"package.loaded cleared", "package.loaded.io = nil return require('io').open", "module 'io' not found"},
      {"package.loaded replaced", "package.loaded = nil return require('jit')", "module 'jit' not found"},
      // Modules and files outside the game folder.
      {"require of an absolute path", "return require(OUTSIDE .. '/evil')", "words joined by dots"},
      {"require of ../x", "return require('../evil')", "words joined by dots"},
      {"require of ..x", "return require('..evil')", "words joined by dots"},
      {"require of a link out", "return require('linked')", "require"},
      {"require through a folder link", "return require('outdir.evil')", "require"},
      {"loadfile outside", "return loadfile(OUTSIDE .. '/evil.lua')", "loadfile"},
      {"loadfile relative", "return loadfile(REL_OUTSIDE .. '/evil.lua')", "loadfile"},
      {"loadfile without a name", "return loadfile()", "a file name is needed"},
      {"dofile outside", "return dofile(OUTSIDE .. '/evil.lua')", "dofile"},
      {"dofile through a link", "return dofile('mods/playtest/linked.lua')", "dofile"},
      {"io.open outside", "return io.open(OUTSIDE .. '/secret.txt'):read('*a')", "io.open"},
      {"io.open relative", "return io.open(REL_OUTSIDE .. '/secret.txt'):read('*a')", "io.open"},
      {"io.open through a link", "return io.open('mods/playtest/outdir/secret.txt'):read('*a')", "io.open"},
      {"io.open for writing outside", "io.open(OUTSIDE .. '/new.txt', 'w'):write('x') return 'escaped'", "io.open"},
      {"io.lines outside", "for l in io.lines(OUTSIDE .. '/secret.txt') do return l end", "io.lines"},
      {"io.input outside", "io.input(OUTSIDE .. '/secret.txt') return io.read('*a')", "io.input"},
      {"io.output outside", "io.output(OUTSIDE .. '/new.txt') io.write('x') return 'escaped'", "io.output"},
      {"os.remove outside", "return os.remove(OUTSIDE .. '/secret.txt')", "os.remove"},
      {"os.rename out", "return os.rename('mods/playtest/util.lua', OUTSIDE .. '/moved.lua')", "os.rename"},
      {"os.rename in", "return os.rename(OUTSIDE .. '/secret.txt', 'mods/playtest/got.txt')", "os.rename"},
      {"the game's standard input", "return io.stdin:read('*l')", "stdin"},
      // A named pipe would block the game.
      {"io.open of a pipe", "return io.open('mods/playtest/pipe.lua')", "not a regular file"},
      {"io.open of a pipe for writing", "return io.open('mods/playtest/pipe.lua', 'w')", "not a regular file"},
      {"io.open of a pipe for appending", "return io.open('mods/playtest/pipe.lua', 'a')", "not a regular file"},
      {"io.output to a pipe", "io.output('mods/playtest/pipe.lua') io.write('x')", "not a regular file"},
      {"io.open of a folder for writing", "return io.open('mods/playtest/sub', 'w')", "folder"},
      {"dofile of a pipe", "return dofile('mods/playtest/pipe.lua')", "not a regular file"},
      {"require of a pipe", "return require('pipe')", "not a regular file"},
      // A module that requires itself ends instead of overflowing.
      {"a module loop", "return require('self')", "loop or previous error loading module 'self'"},
  };
  for (const Attack& attack : attacks) {
    const std::string result = outcome(attack.body);
    // With position 0, rfind matches only at the very start, so "error: " somewhere inside a value
    // does not count.
    EXPECT_TRUE(result.rfind("error: ", 0) == 0 || result.rfind("nil: ", 0) == 0) << attack.what << ": " << result;
    // The message has to fit the case: a body that fails for an unrelated reason, such as a
    // misspelled variable, does not pass as refused.
    EXPECT_NE(result.find(attack.says), std::string::npos) << attack.what << ": " << result;
    // The whole result is searched, since an error message could carry the content out just as a
    // return value could.
    for (const char* prize : {kSecret, "escaped", "ran bytecode"})
      EXPECT_EQ(result.find(prize), std::string::npos) << attack.what << ": " << result;
  }
  expectOutsideUntouched();
  // The two renames across the border must have moved nothing: util.lua is still in the mod, and
  // got.txt was never made there.
  EXPECT_TRUE(fs::exists(gameFolder() / "mods/playtest/util.lua"));
  EXPECT_FALSE(fs::exists(gameFolder() / "mods/playtest/got.txt"));
  expectTheSongPlaysOn();
}

// Everything a script reaches by its own means (tables, their metatables, the
// environments of the functions it finds) leads to none of the state's own libraries,
// unguarded functions or opened globals.
TEST_F(LuaEscape, NothingReachableLeadsToTheOpenedLibraries) {
  // reaches() takes the forbidden values as arguments and uses them as table keys, so they are
  // compared by identity and a wrapper with the same name does not count. It starts at the globals
  // and follows keys, values, metatables and function environments, and seen stops it from
  // circling through tables that refer to themselves. The path kept with each value tells where a
  // forbidden one was found. Strings are not walked, so their metatable and methods are checked
  // separately at the end.
  auto s = runInMod("walk", R"(
    function reaches(...)
      local forbidden = {}
      for i = 1, select('#', ...) do forbidden[select(i, ...)] = i end
      local seen, queue = {}, {{_G, '_G'}, {getfenv(0), 'getfenv(0)'}, {getfenv(print), 'getfenv(print)'}}
      while #queue > 0 do
        local value, path = unpack(table.remove(queue))
        if forbidden[value] then return path end
        if (type(value) == 'table' or type(value) == 'function') and not seen[value] then
          seen[value] = true
          if type(value) == 'table' then
            for k, v in pairs(value) do
              queue[#queue + 1] = {k, path .. '[key]'}
              queue[#queue + 1] = {v, path .. '.' .. tostring(k)}
            end
            local mt = getmetatable(value)
            if mt then queue[#queue + 1] = {mt, 'getmetatable(' .. path .. ')'} end
          else
            queue[#queue + 1] = {getfenv(value), 'getfenv(' .. path .. ')'}
          end
        end
      end
      for _, v in ipairs({getmetatable(''), getmetatable(io.stdout), ('').dump}) do
        if v ~= nil then return 'a string or file metatable' end
      end
      for k in pairs(string) do
        if ('')[k] ~= string[k] then return 'string method ' .. k end
      end
      return 'nothing'
    end
  )");
  // The test works on the script's raw state, because the registry table read next holds the
  // opened libraries themselves, whatever the script's own globals offer.
  lua_State* L = s->lua->L();
  ASSERT_TRUE(L);
  // The opened libraries and globals, and the dangerous functions in them, as the
  // arguments.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  // Kept as an absolute index, since an index counted from the top would shift with every argument
  // pushed.
  const int loaded = lua_gettop(L);
  // lua_pcall expects the function below its arguments, so it goes on the stack before them.
  lua_getglobal(L, "reaches");
  // Counts the arguments really pushed, because lua_pcall must be told the exact number.
  int count = 0;
  const char* const libraries[] = {"_G", "io", "os", "debug", "package", "string", "jit", "coroutine", "table"};
  for (const char* library : libraries) {
    lua_getfield(L, loaded, library);
    // A nil has to go: reaches() uses each argument as a table key, and storing under a nil key is
    // an error in Lua.
    if (lua_isnil(L, -1))
      lua_pop(L, 1);
    else
      ++count;
  }
  // The functions are listed besides their libraries because a script could hold a single one of
  // them without ever reaching the table it came from.
  const char* const functions[][2] = {{"io", "open"},       {"io", "popen"},         {"io", "lines"},
                                      {"io", "input"},      {"io", "output"},        {"os", "execute"},
                                      {"os", "remove"},     {"os", "rename"},        {"os", "exit"},
                                      {"debug", "getupvalue"}, {"debug", "getregistry"}, {"debug", "sethook"},
                                      {"string", "dump"},   {"package", "loadlib"},  {"_G", "loadstring"},
                                      {"_G", "load"},       {"_G", "loadfile"},      {"_G", "dofile"},
                                      {"_G", "require"},    {"_G", "getfenv"},       {"_G", "setfenv"},
                                      {"_G", "getmetatable"}};
  for (const auto& [library, name] : functions) {
    lua_getfield(L, loaded, library);
    // The library must be open at this point: indexing a nil would raise a Lua error outside any
    // protected call.
    lua_getfield(L, -1, name);
    // Takes the library table out from under the function, so that only arguments lie above
    // reaches().
    lua_remove(L, -2);
    if (lua_isnil(L, -1))
      lua_pop(L, 1);
    else
      ++count;
  }
  // The lists allow 9 libraries and 22 functions, 31 arguments at most. Requiring more than 20
  // keeps the walk from passing just because hardly anything was looked for.
  ASSERT_GT(count, 20);
  // On failure the error message lies on top of the stack in place of the result, which is why it
  // can be printed here.
  ASSERT_EQ(lua_pcall(L, count, 1, 0), 0) << lua_tostring(L, -1);
  EXPECT_STREQ(lua_tostring(L, -1), "nothing");
  // The registry table was the first value pushed, so one below its index is the height the stack
  // had before the test used it.
  lua_settop(L, loaded - 1);
}

// The counterpart to the refusals: ordinary use of modules, chunks, environments and files must
// give its normal results. eval() puts "return " before the code, so each case has to be a single
// expression, and longer ones are wrapped in a function that is called on the spot.
TEST_F(LuaEscape, ModsKeepTheirModulesChunksAndFiles) {
  auto s = runInMod("legit", R"(
    function eval(code) return assert(loadstring('return ' .. code))() end
    function inOwnEnvironment()
      local env = setmetatable({marker = 'mine'}, {__index = _G})
      local f = function() return loadstring('return marker')(), load('return marker')() end
      setfenv(f, env)
      return table.concat({f()}, ',')
    end
    function defineLater() assert(loadstring('function late() return 7 end'))() end
    function writeAndRead()
      local f = assert(io.open('mods/playtest/note.txt', 'w')) f:write('one\ntwo') f:close()
      local lines = {} for l in io.lines('mods/playtest/note.txt') do lines[#lines + 1] = l end
      assert(os.rename('mods/playtest/note.txt', 'mods/playtest/moved.txt'))
      local text = io.open('mods/playtest/moved.txt'):read('*a')
      assert(os.remove('mods/playtest/moved.txt'))
      return table.concat(lines, '+') .. '|' .. text
    end
  )");
  ASSERT_TRUE(s->lua);
  // The cases run in order in one script, so loaded modules stay loaded between them. A case that
  // changes package.path therefore restores it, and it clears package.loaded.util first, as
  // require would otherwise return the stored module without searching. The long path has 250
  // entries that find nothing and the right one as number 251, which is within the limit of 256
  // that the refusal message names.
  const std::pair<const char*, const char*> cases[] = {
      {"require('util').from", "mod"},
      {"tostring(require('util') == require('util'))", "true"},
      {"require('sub.part') .. require('sub/part')", "partpart"},
      {"require('lua.shared')", "shared"},
      {"tostring(require('string') == string and require('io') == io)", "true"},
      {"tostring(select('#', dofile('mods/playtest/values.lua')))", "3"},
      {"loadfile('mods/playtest/util.lua')().answer", "42"},
      {"tostring(loadstring('return 1 + 1')())", "2"},
      {"load(coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('\"read\"') end))()", "read"},
      {"('abc'):upper() .. ('x'):rep(3)", "ABCxxx"},
      {"tostring(getmetatable(setmetatable({}, {__metatable = 'locked'})))", "locked"},
      {"tostring(getfenv(1) == _G and getfenv(0) == _G and getfenv() == _G)", "true"},
      {"tostring(setfenv(function() return x end, {x = 5})())", "5"},
      {"type(os.time()) .. type(os.clock()) .. type(os.date('%Y'))", "numbernumberstring"},
      {"type(debug.traceback())", "string"},
      {"tostring(pcall(require, 'broken')) .. tostring(pcall(require, 'broken'))", "falsefalse"},
      // ";;" stands for the path the script started with.
      {"(function() local saved = package.path package.path = 'nowhere/?.lua;;' package.loaded.util = nil "
       "local m = require('util') package.path = saved return m.from end)()",
       "mod"},
      {"package.path", "mods/playtest/?.lua;mods/playtest/?/init.lua;./?.lua;./?/init.lua"},
      // A long search path, as a mod with many library folders writes, is walked to its end.
      {"(function() local saved = package.path package.path = string.rep('nowhere/?.lua;', 250) .. "
       "'mods/playtest/?.lua' package.loaded.util = nil local m = require('util') package.path = saved "
       "return m.from end)()",
       "mod"},
  };
  // Results are compared as text, so the number 42 is expected as "42".
  for (const auto& [code, expected] : cases) EXPECT_EQ(call(*s, "eval", {Dynamic(code)}).toString(), expected) << code;
  // marker exists only in the environment given to f, so both loadstring and load must run their
  // chunk in the environment of the function that called them. In the script's globals the name
  // would be nil.
  EXPECT_EQ(call(*s, "inOwnEnvironment").toString(), "mine,mine");
  // A chunk loaded at run time defines its globals where the game finds the script's.
  call(*s, "defineLater");
  EXPECT_EQ(call(*s, "late").toFloat(), 7);
  // io.lines drops the line breaks, so the two lines are joined as one+two, while read('*a')
  // returns the text with its break.
  EXPECT_EQ(call(*s, "writeAndRead").toString(), "one+two|one\ntwo");
  // Looks at the disk itself, so a remove that only reported success would be noticed.
  EXPECT_FALSE(fs::exists(gameFolder() / "mods/playtest/moved.txt"));
}

// A song script of a mod keeps its helpers in the mod's lib folder and finds them through
// package.path, as a Lua mod does elsewhere; package.preload and package.loaded work as
// Lua's own: each module runs once.
TEST_F(LuaEscape, ASongScriptRequiresItsModsLibrariesThroughPackagePath) {
  namespace fs = std::filesystem;
  // Copied over the mod that SetUp filled: folders are merged, and a file of the same name is
  // replaced where the copy would otherwise fail.
  fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/lua-require", gameFolder() / "mods/playtest",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // SetUp started the song before these files were there, so it has to be started again for its
  // scripts to be picked up.
  play("tiny");
  BopkinLua* song = nullptr;
  // The cast gives null for an item of another type, and the script name is read only after that
  // check. The pointer is not an owner, so it is used only while the play state keeps its list.
  for (const Dynamic& v : playState()->luaArray->items)
    if (auto* s = v.as<BopkinLua>(); s && s->scriptName == "mods/playtest/data/tiny/requires.lua") song = s;
  // Prints the traces on failure, since a script that could not load would show up there and not
  // in the list.
  ASSERT_TRUE(song) << ::testing::PrintToString(traces);
  // The parts of the report are joined by bars. The first is the search path a mod script starts
  // with, the same text that the package.path case in the test above expects.
  EXPECT_EQ(
      call(*song, "report").toString(),
      "mods/playtest/?.lua;mods/playtest/?/init.lua;./?.lua;./?/init.lua|hello dovrin,4|true|1|generated|true|1|true")
      << ::testing::PrintToString(traces);
  expectTheSongPlaysOn();
}

// A binary chunk as the script file itself fails to load like any broken script: the
// error is traced, the script stays inert and the song goes on.
TEST_F(LuaEscape, ABinaryScriptFileDoesNotLoad) {
  // Written without the prelude that runInMod() adds, because text in front would mean the file no
  // longer begins with the chunk's first byte.
  mod("scripts/binary.lua", bytecode_);
  // Building the object must not throw: the failure shows only in its empty lua member and in the
  // traces.
  auto s = runtime::make<BopkinLua>(Dynamic("mods/playtest/scripts/binary.lua"));
  EXPECT_FALSE(s->lua);
  EXPECT_TRUE(traced("mods/playtest/scripts/binary.lua: binary chunks are not allowed"));
  // This checks that a message is absent, so it means something only while the text matches the
  // host's message letter for letter, spelling included.
  EXPECT_FALSE(traced("lua file loaded succesfully:mods/playtest/scripts/binary.lua"));
  expectTheSongPlaysOn();
}

// The host reports a refused attempt the way it reports any script error.
TEST_F(LuaEscape, ARefusalIsTracedAsTheHooksError) {
  // The refused call sits in a hook, not in the script's top level, so the script itself loads and
  // the error arises only when the hook is called.
  auto s = runInMod("traced", R"(
    luaDebugMode = true
    function onBeatHit() return io.open(OUTSIDE .. '/secret.txt'):read('*a') end
  )");
  // The caller gets the ordinary continue value although the hook raised an error, so a refusal in
  // a hook does not change what the game does next.
  EXPECT_EQ(call(*s, "onBeatHit"), BopkinLua::Function_Continue);
  // The trace names the hook first and then the function that refused. The check for an empty list
  // is needed because back() on an empty vector is undefined.
  EXPECT_TRUE(traced("ERROR (onBeatHit): io.open: ")) << (traces.empty() ? "" : traces.back());
  expectTheSongPlaysOn();
}

}  // namespace
}  // namespace vortalua::testing
