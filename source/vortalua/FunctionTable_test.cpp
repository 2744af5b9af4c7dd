// The Lua function reference cannot fall behind the game: every function a song's Lua
// script finds in its globals (the game's functions and what it keeps of Lua's library)
// has a row in docs/LUA-FUNCTIONS.md, every row names a function a script has, and each
// game function's signature there is its declaration in the code.
#include "vortalua/FunctionTable.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "flixel/util/FlxSave.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

std::string reference() {
  std::ifstream in(std::filesystem::path(VORTA_SOURCE_DIR) / "docs/LUA-FUNCTIONS.md", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The functions the first cell of each table row names, written as `name(signature)`,
// with the signature between the parentheses; from the heading `from` on, when given.
std::map<std::string, std::string> signatures(const std::string& text, const std::string& from = "") {
  std::map<std::string, std::string> found;
  std::istringstream in(text);
  bool reading = from.empty();
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) reading = from.empty() || line == from;
    if (!reading || !line.starts_with("| `")) continue;
    const std::string cell = line.substr(0, line.find(" |", 1));
    for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
      size_t end = at + 1;
      while (end < cell.size() && nameChar(cell[end])) ++end;
      const size_t close = cell.find(")`", end);
      if (end < cell.size() && cell[end] == '(' && end > at + 1 && close != std::string::npos)
        found.emplace(cell.substr(at + 1, end - at - 1), cell.substr(end + 1, close - end - 1));
      at = cell.find('`', end);
      if (at == std::string::npos) break;
    }
  }
  return found;
}

std::set<std::string> documented(const std::string& text) {
  std::set<std::string> names;
  for (const auto& [name, signature] : signatures(text)) names.insert(name);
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

// A script's game functions all come from the tables, so each has a declaration.
TEST_F(LuaFunctionReference, EveryGameFunctionHasADeclaration) {
  const std::set<std::string> names = seen();  // registers the functions, as every script does
  const auto entries = FunctionTable::entries();
  const auto library = signatures(reference(), "## Lua's own library");
  ASSERT_TRUE(library.count("string.find") && library.count("print")) << "the reference has no Lua library section";
  for (const std::string& name : names) {
    if (library.count(name)) continue;
    auto it = entries.find(name);
    ASSERT_NE(it, entries.end()) << name << " is in a song script's globals but registered without a declaration";
    EXPECT_NE(it->second.declaration, nullptr) << name;
  }
}

TEST_F(LuaFunctionReference, EverySignatureIsTheFunctionsDeclaration) {
  const std::set<std::string> names = seen();
  const auto rows = signatures(reference());
  for (const auto& [name, entry] : FunctionTable::entries()) {
    if (!names.count(name)) continue;  // replaced by a later registration, or not for songs
    const std::string declared = entry.declaration->text();
    auto row = rows.find(name);
    if (row == rows.end()) continue;  // EveryFunctionAScriptSeesHasARow says so
    EXPECT_EQ(row->second, declared) << "docs/LUA-FUNCTIONS.md shows `" << name << "(" << row->second
                                     << ")`, but the function is declared `" << name << "(" << declared << ")`";
  }
}

// A script's save folder is the saves' own, stated in the reference as its default.
TEST_F(LuaFunctionReference, TheSaveFolderDefaultIsTheSavesFolder) {
  seen();
  const auto entries = FunctionTable::entries();
  ASSERT_TRUE(entries.count("initSaveData"));
  EXPECT_EQ(entries.at("initSaveData").declaration->params().at(1).text, flixel::util::FlxSave::kScriptFolder);
}

TEST(LuaFunctionReferenceRows, ReadsEveryNameOfTheFirstCell) {
  const std::string table =
      "| function | does |\n|---|---|\n"
      "| `getScore()`, `getMisses()` | the `counters(` |\n"
      "| `string.find(s, p)` and `math.abs` | x |\n"
      "not a row `setHits(n)`\n";
  EXPECT_EQ(documented(table), (std::set<std::string>{"getScore", "getMisses", "string.find"}));
  EXPECT_EQ(signatures(table).at("string.find"), "s, p");
  EXPECT_EQ(signatures(table).at("getScore"), "");
}

TEST(LuaFunctionReferenceRows, ReadsASectionFromItsHeading) {
  const std::string text =
      "## Song\n| `getScore()` | x |\n## Lua's own library\n| `print(...)` | y |\n## Variables\n| `z()` | z |\n";
  EXPECT_EQ(signatures(text, "## Lua's own library"), (std::map<std::string, std::string>{{"print", "..."}}));
}

}  // namespace
}  // namespace vortalua::testing
