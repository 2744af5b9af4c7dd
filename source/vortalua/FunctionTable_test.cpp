// The Lua function reference cannot fall behind the game: every function a song's Lua
// script finds in its globals (the game's functions and what it keeps of Lua's library)
// has a row in docs/LUA-FUNCTIONS.md, and every row names a function a script has.
#include "vortalua/FunctionTable.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

std::string reference() {
  std::ifstream in(std::filesystem::path(VORTA_SOURCE_DIR) / "docs/LUA-FUNCTIONS.md", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The functions the first cell of each table row names, written as `name(`.
std::set<std::string> documented(const std::string& text) {
  std::set<std::string> names;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("| `")) continue;
    const std::string cell = line.substr(0, line.find(" |", 1));
    for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
      size_t end = at + 1;
      while (end < cell.size() && nameChar(cell[end])) ++end;
      if (end < cell.size() && cell[end] == '(' && end > at + 1) names.insert(cell.substr(at + 1, end - at - 1));
      at = cell.find('`', end);
      if (at == std::string::npos) break;
    }
  }
  return names;
}

class LuaFunctionReference : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    if (IsSkipped()) return;
    play("tiny");
  }
  // Every function in a script's globals, and in the library tables among them.
  std::set<std::string> seen() {
    auto script = run("globals", R"(
      local found = {}
      for name, value in pairs(_G) do
        if type(value) == 'function' then
          found[#found + 1] = name
        elseif type(value) == 'table' and name ~= '_G' and name ~= 'package' then
          for member, inner in pairs(value) do
            if type(inner) == 'function' then found[#found + 1] = name .. '.' .. member end
          end
        end
      end
      function functionsSeen() return found end
    )");
    std::set<std::string> names;
    auto list = held<runtime::ArrayBase>(call(*script, "functionsSeen"));
    for (int i = 0; list && i < list->length(); ++i) names.insert(list->at(i).toString());
    names.erase("functionsSeen");
    return names;
  }
};

TEST_F(LuaFunctionReference, EveryFunctionAScriptSeesHasARow) {
  const std::set<std::string> names = seen();
  // The game's own groups and Lua's library both reach the script.
  for (const char* sure : {"makeLuaSprite", "setObjectCamera", "initSaveData", "runHaxeCode", "close", "string.find",
                           "io.open", "print"})
    ASSERT_TRUE(names.count(sure)) << sure << " is not in a script's globals";
  const std::set<std::string> rows = documented(reference());
  ASSERT_FALSE(rows.empty()) << "docs/LUA-FUNCTIONS.md has no rows";
  for (const std::string& name : names)
    EXPECT_TRUE(rows.count(name)) << name << " is in a song script's globals but not in docs/LUA-FUNCTIONS.md";
}

TEST_F(LuaFunctionReference, EveryRowNamesAFunctionAScriptHas) {
  const std::set<std::string> names = seen();
  for (const std::string& row : documented(reference()))
    EXPECT_TRUE(names.count(row)) << "docs/LUA-FUNCTIONS.md lists " << row << ", which a song script does not have";
}

TEST(LuaFunctionReferenceRows, ReadsEveryNameOfTheFirstCell) {
  const std::string table =
      "| function | does |\n|---|---|\n"
      "| `getScore()`, `getMisses()` | the `counters(` |\n"
      "| `string.find(s, p)` and `math.abs` | x |\n"
      "not a row `setHits(n)`\n";
  EXPECT_EQ(documented(table), (std::set<std::string>{"getScore", "getMisses", "string.find"}));
}

}  // namespace
}  // namespace vortalua::testing
