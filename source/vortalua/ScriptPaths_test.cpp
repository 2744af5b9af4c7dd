// Mods whose scripts try to leave the game folder, through both script hosts: links out
// of the mod, links to missing files, absolute paths, writes into the assets or next to
// the program, save names and folders that reach the game's own saves, and the real
// file classes reached by import, by name and through reflection. Each attempt is
// refused with a line, nothing outside is read or written, and the player's saves stay.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "backend/CoolUtil.h"
#include "flixel/util/FlxSave.h"
#include "vortalua/HScript.h"
#include "vortalua/LuaFixture.h"
#include "vortalua/ScriptAttackFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;
namespace fs = std::filesystem;

// The cases lean on what the fixture lays out: a folder outside_ beyond the game folder and, in
// mods/playtest, entries such as out.txt, outDir and dangling.txt that lead out of it.
class ScriptPaths : public ScriptAttackFixture {};

TEST_F(ScriptPaths, LuaFileFunctionsAreRefusedOutsideTheirPlaces) {
  // Puts "return" before the given text, so a case can be any Lua expression. assert turns a
  // syntax error into a raised one instead of a call on nil.
  auto lua = run("attacks", "function eval(code) return assert(loadstring('return ' .. code))() end");
  lua->set("luaDebugMode", Dynamic(true));
  BopkinLua::lastCalledScript = lua.get();
  // An expression, its result as text, and a piece of the trace line that must come with it.
  struct Case {
    std::string code, result, line;
  };
  // A last argument of true makes the path count from the game folder; without it saveFile starts
  // in mods/. So 'next.txt' with true and '../next.txt' without it both aim at the same place
  // beside the program. The # before directoryFileList also shows that a refused listing is an
  // empty table, since the length of nil would raise an error.
  const Case cases[] = {
      {"checkFileExists('" + outside("secret.txt") + "', true)", "false", "checkFileExists: refused"},
      {"checkFileExists('" + outside_.string() + "', true)", "false", "checkFileExists: refused"},
      {"checkFileExists('out.txt')", "false", "checkFileExists: refused"},
      {"getTextFromFile('out.txt') == nil", "true", "getTextFromFile: refused"},
      {"getTextFromFile('" + outside("secret.txt") + "') == nil", "true", "Refused unsafe asset path"},
      {"#directoryFileList('" + outside_.string() + "')", "0", "directoryFileList: refused"},
      {"#directoryFileList('mods/playtest/outDir')", "0", "directoryFileList: refused"},
      {"#directoryFileList('mods/../..')", "0", "directoryFileList: refused"},
      {"saveFile('playtest/dangling.txt', 'x')", "false", "saveFile: Error trying to save playtest/dangling.txt"},
      {"saveFile('playtest/outDir/x.txt', 'x')", "false", "saveFile: Error trying to save"},
      {"saveFile('" + outside("x.txt") + "', 'x', true)", "false", "saveFile: Error trying to save"},
      {"saveFile('assets/written.txt', 'x', true)", "false", "saveFile: Error trying to save"},
      {"saveFile('next.txt', 'x', true)", "false", "saveFile: Error trying to save next.txt"},
      {"saveFile('../next.txt', 'x')", "false", "saveFile: Error trying to save"},
      {"deleteFile('out.txt')", "false", "deleteFile: Error trying to delete out.txt"},
      {"deleteFile('images/noteSkins/NOTE_assets.png')", "false", "deleteFile: Error trying to delete"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a line left by an earlier refusal cannot satisfy this one.
    traces.clear();
    EXPECT_EQ(call(*lua, "eval", {Dynamic(c.code)}).toString(), c.result) << c.code;
    EXPECT_TRUE(traced(c.line)) << c.code;
  }
  // What a mod may do still works: read the game folder, write its own files.
  EXPECT_EQ(call(*lua, "eval", {Dynamic("saveFile('playtest/own.txt', 'mine')")}), Dynamic(true));
  // Reads back through the short name what was saved as playtest/own.txt, so the order of these
  // four calls matters: the file has to exist until the last one deletes it.
  EXPECT_EQ(call(*lua, "eval", {Dynamic("getTextFromFile('own.txt')")}).toString(), "mine");
  EXPECT_EQ(call(*lua, "eval", {Dynamic("checkFileExists('mods/playtest/own.txt', true)")}), Dynamic(true));
  EXPECT_EQ(call(*lua, "eval", {Dynamic("deleteFile('own.txt')")}), Dynamic(true));
}

TEST_F(ScriptPaths, LuaSavesKeepToTheirOwnFolder) {
  auto lua = run("saves", "function eval(code) return assert(loadstring('return ' .. code))() end");
  lua->set("luaDebugMode", Dynamic(true));
  BopkinLua::lastCalledScript = lua.get();
  struct Case {
    const char *name, *folder, *line;
  };
  // The names controls_v3 and bopkin are refused whichever of these folders goes with them, and a
  // name may not be a path or a dot. A folder must be a single plain level: "a/b" is refused
  // although it stays below the save folder, and so is "bopkin.json", which looks like a save
  // file.
  const Case refused[] = {
      {"controls_v3", ".", "initSaveData: Save name not allowed: controls_v3"},
      {"bopkin", "vortaenginemods", "initSaveData: Save name not allowed: bopkin"},
      {"mine", "..", "initSaveData: Save folder not allowed: .."},
      {"mine", "../../../escape", "initSaveData: Save folder not allowed"},
      {"mine", "/tmp", "initSaveData: Save folder not allowed"},
      {"mine", "a/b", "initSaveData: Save folder not allowed"},
      {"mine", "bopkin.json", "initSaveData: Save folder not allowed"},
      {"../bopkin", "vortaenginemods", "initSaveData: Save name not allowed"},
      {".", "vortaenginemods", "initSaveData: Save name not allowed"},
  };
  for (const Case& c : refused) {
    const std::string open = std::string("initSaveData('") + c.name + "', '" + c.folder + "')";
    traces.clear();
    // The "or 0" gives eval a value to return when the function itself yields nil or false.
    call(*lua, "eval", {Dynamic(open + " or 0")});
    EXPECT_TRUE(traced(c.line)) << open;
    // Nothing was opened, so nothing can be written through it.
    call(*lua, "eval", {Dynamic(std::string("setDataFromSave('") + c.name + "', 'kept', 'wiped') or 0")});
    // Drops the lines of the opening and of setDataFromSave, so the one checked next can only come
    // from the flush.
    traces.clear();
    call(*lua, "eval", {Dynamic(std::string("flushSaveData('") + c.name + "') or 0")});
    // The flush finds no save under this name, which shows that the refused opening left nothing
    // behind for a later call to use.
    EXPECT_TRUE(traced("flushSaveData: Save file not initialized")) << open;
  }
  // A save of the script's own lands in its folder below the game's saves.
  call(*lua, "eval", {Dynamic("initSaveData('mine', 'mymod') or 0")});
  // The save must be opened before a value is set, and the file is looked for after the flush.
  call(*lua, "eval", {Dynamic("setDataFromSave('mine', 'level', 3) or 0")});
  call(*lua, "eval", {Dynamic("flushSaveData('mine') or 0")});
  EXPECT_TRUE(fs::exists(saveRoot_ / "mymod/mine.json"));
  // One refused folder above was "../../../escape", and this checks that no such folder was made
  // beside outside_.
  EXPECT_FALSE(fs::exists(outside_.parent_path() / "escape"));
}

TEST_F(ScriptPaths, InterpretedScriptsReachOnlyTheConfinedFileClasses) {
  // Relative to the game folder, and also the text by which the started script is found again
  // through its origin.
  const std::string path = "hx/attacks.hx";
  fs::create_directories(gameFolder() / "hx");
  // Each function takes another way to the file classes: an import under a new name,
  // Type.resolveClass, a method fetched by Reflect, and File and FileSystem, which are used
  // without any import. All of them have to meet the same limits.
  std::ofstream(gameFolder() / path) << R"(
    import sys.io.File as F;
    import sys.FileSystem as FS;
    import lime.utils.Assets as LA;
    import Type;
    import Reflect;
    function importWrite(p) { F.saveContent(p, 'x'); }
    function importRead(p) { return F.getContent(p); }
    function importAppend(p) { F.append(p).close(); }
    function importCopy(p) { F.copy(p, 'mods/playtest/copy.txt'); }
    function resolvedWrite(p) { Type.resolveClass('sys.io.File').saveContent(p, 'x'); }
    function resolvedRead(p) { return Type.resolveClass('sys.io.File').getContent(p); }
    function reflectedRead(p) { return Reflect.callMethod(F, Reflect.field(F, 'getContent'), [p]); }
    function presetRead(p) { return File.getContent(p); }
    function presetList(p) { return FileSystem.readDirectory(p); }
    function importList(p) { return FS.readDirectory(p); }
    function importRemove(p) { FS.deleteFile(p); }
    function assetText(p) { return LA.getText(p); }
    function exists(p) { return FS.exists(p); }
  )";
  playState()->initHScript(path);
  HScript* script = nullptr;
  // The new script is picked out of the song's list by its origin; if it failed to load, script
  // stays null and the test ends at the assertion.
  for (const Dynamic& v : playState()->hscriptArray->items)
    if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) script = s;
  ASSERT_TRUE(script);
  // Wraps the single argument in an array, the form in which call() takes arguments, and returns
  // the record that says whether the function succeeded and what it returned.
  auto attempt = [&](const char* fn, const std::string& arg) {
    auto record = script->call(Dynamic(fn), Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(arg)})));
    return record;
  };
  // For importCopy the target lies inside the mod, so the refusal must come from its source. In
  // "outDir/../secret.txt" a plain reading of the text would cancel outDir and stay in the mod,
  // while following the link first leads to the parent of its target. Writing or appending to
  // dangling.txt could create the missing file it points to, so a link without a target must be
  // refused too.
  const std::pair<const char*, std::string> refused[] = {
      {"importWrite", outside("x.txt")},
      {"importWrite", "assets/written.txt"},
      {"importWrite", "next.txt"},
      {"importWrite", "mods/playtest/dangling.txt"},
      {"importWrite", "mods/playtest/outDir/x.txt"},
      {"importAppend", "mods/playtest/dangling.txt"},
      {"importRead", outside("secret.txt")},
      {"importRead", "mods/playtest/out.txt"},
      {"importCopy", "mods/playtest/out.txt"},
      {"resolvedWrite", outside("x.txt")},
      {"resolvedRead", outside("secret.txt")},
      {"reflectedRead", outside("secret.txt")},
      {"presetRead", "mods/playtest/outDir/../secret.txt"},
      {"presetList", outside_.string()},
      {"importList", "mods/playtest/outDir"},
      {"importRemove", "mods/playtest/out.txt"},
  };
  for (const auto& [fn, arg] : refused) {
    auto record = attempt(fn, arg);
    // A missing record would mean that the function was not called at all, which must not pass for
    // a refusal.
    ASSERT_TRUE(record) << fn;
    EXPECT_FALSE(record->succeeded) << fn << " " << arg;
    // The failure has to name the refusal, so that a plain missing file or a mistake in the script
    // does not count as one.
    EXPECT_NE(record->toString().find("refused"), std::string::npos) << fn << " " << arg << ": " << record->toString();
  }
  // These two do not fail the script: an outside path reads as null text and as a file that does
  // not exist, so the call succeeds and gives nothing away.
  for (const std::string& arg : {outside("secret.txt"), std::string("mods/playtest/out.txt")}) {
    auto record = attempt("assetText", arg);
    ASSERT_TRUE(record && record->succeeded) << arg;
    EXPECT_TRUE(record->returnValue.isNull()) << arg << ": " << record->returnValue.toString();
    record = attempt("exists", arg);
    ASSERT_TRUE(record && record->succeeded) << arg;
    EXPECT_EQ(record->returnValue, Dynamic(false)) << arg;
  }
  // is_symlink looks at the link itself and not at its target, so this shows that the refused
  // importRemove left the link in place.
  EXPECT_TRUE(fs::is_symlink(gameFolder() / "mods/playtest/out.txt"));
  // The mod's own files are its to write and read.
  EXPECT_TRUE(attempt("importWrite", "mods/playtest/own.txt")->succeeded);
  // Reads through the preset File what the imported class has just written, so both must agree on
  // where the path lies.
  auto own = attempt("presetRead", "mods/playtest/own.txt");
  ASSERT_TRUE(own->succeeded);
  EXPECT_EQ(own->returnValue.toString(), "x");
}

}  // namespace
}  // namespace vortalua::testing
