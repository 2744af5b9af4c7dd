/*
 * Each test hands Lua expressions to a script loaded into a running song and compares what comes
 * back with the value a script should see. SetUp starts the song and loads a chunk whose Lua
 * function eval compiles one expression and returns its value; the C++ eval calls it through the
 * script held in the fixture. Some tests also look past the return value, at the recorded traces,
 * at the folders on disk or at the play state. Those that search the traces clear them first, so
 * that an older message cannot satisfy a later check.
 */
#include "vortalua/ExtraFunctions.h"

#include <SDL_keycode.h>

#include <cstdlib>

#include "flixel/util/FlxSave.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;
namespace fs = std::filesystem;

class Extra : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it needs a song.
    if (IsSkipped()) return;
    play("tiny");
    // joined ends its text with the table's length, which shows empty pieces at the end: 'a,b,'
    // gives a|b|#3, while a plain two-piece split would give a|b#2.
    lua = run("extra", R"(
      function eval(code) return assert(loadstring('return ' .. code))() end
      function joined(t) return table.concat(t, '|') .. '#' .. #t end
    )");
    lua->set("luaDebugMode", Dynamic(true));
  }
  // The value of one Lua expression, called as the play state calls scripts.
  Dynamic eval(const std::string& code) { return call(*lua, "eval", {Dynamic(code)}); }
  runtime::Ref<BopkinLua> lua;
};

TEST_F(Extra, StringsSplitAndTrimByTheHostsRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"joined(stringSplit('a,,b', ','))", "a||b#3"},       {"joined(stringSplit('a,b,', ','))", "a|b|#3"},
      {"joined(stringSplit('abc', ''))", "a|b|c#3"},        {"joined(stringSplit('abc', '-'))", "abc#1"},
      {"'[' .. stringTrim(' \\t \\n ') .. ']'", "[]"},      {"'[' .. stringTrim('\\t a b \\r') .. ']'", "[a b]"},
      {"tostring(stringStartsWith('', ''))", "true"},       {"tostring(stringStartsWith('ab', 'abc'))", "false"},
      {"tostring(stringEndsWith('hello', 'llo'))", "true"},
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(eval(code).toString(), want) << code;
}

TEST_F(Extra, RandomDrawsKeepTheirBoundsAndExclusions) {
  // One draw could meet the bounds by luck, so the random checks repeat 200 times.
  for (int i = 0; i < 200; ++i) {
    const int a = eval("getRandomInt(1, 3, '2')").toInt();
    EXPECT_TRUE(a == 1 || a == 3) << a;
    // Spaces around the excluded numbers do not matter: without 2 and 3 only 1 is left.
    EXPECT_EQ(eval("getRandomInt(1, 3, ' 2 , 3 ')").toInt(), 1);
    // Bounds given in the wrong order still describe the same range, here 2 to 5.
    const int b = eval("getRandomInt(5, 2)").toInt();
    EXPECT_TRUE(b >= 2 && b <= 5) << b;
    const double f = eval("getRandomFloat(2, 1)").toFloat();
    EXPECT_TRUE(f >= 1 && f <= 2) << f;
    EXPECT_EQ(eval("getRandomBool(100)"), Dynamic(true));
    EXPECT_EQ(eval("getRandomBool(0)"), Dynamic(false));
  }
  EXPECT_EQ(eval("getRandomInt(4, 4, '4')").toInt(), 4);
  // Every value excluded: the lower bound, at once, rather than a draw that never ends.
  EXPECT_EQ(eval("getRandomInt(7, 9, '9,8,7')").toInt(), 7);
  // The expected value is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would give a wider type.
  EXPECT_EQ(eval("getRandomInt(-2147483648, -2147483647, '-2147483648,-2147483647')").toInt(), -2147483647 - 1);
  // This range holds 2^32 values, and its width, 4294967295, overflows a signed 32-bit
  // subtraction.
  const double wide = eval("getRandomInt(-2147483648, 2147483647)").toFloat();
  EXPECT_TRUE(wide >= -2147483648.0 && wide <= 2147483647.0);
  // 0x1 counts as 1 and is excluded, which leaves 0 whatever becomes of the junk entry.
  EXPECT_EQ(eval("getRandomInt(0, 1, '0x1, junk')").toInt(), 0);
}

TEST_F(Extra, SavesSurviveARestartAndStayInTheirFolder) {
  eval("initSaveData('progress')");
  eval("setDataFromSave('progress', 'level', 3)");
  EXPECT_EQ(eval("getDataFromSave('progress', 'level')").toFloat(), 3);
  EXPECT_EQ(eval("getDataFromSave('progress', 'never', 'fallback')").toString(), "fallback");
  eval("flushSaveData('progress')");
  traces.clear();
  // A second start under an open name only reports itself; the folder argument does not open
  // another save.
  eval("initSaveData('progress', 'elsewhere')");
  EXPECT_TRUE(traced("initSaveData: Save file already initialized: progress"));
  for (const char* call :
       {"flushSaveData('nope')", "getDataFromSave('nope', 'x')", "setDataFromSave('nope', 'x', 1)"}) {
    traces.clear();
    eval(call);
    EXPECT_TRUE(traced("Save file not initialized: nope")) << call;
  }
  // A new song: the map starts empty and the stored value is read back.
  play("tiny");
  lua = run("again", "function eval(code) return assert(loadstring('return ' .. code))() end");
  // The empty map proves that the 3 read below comes from what was flushed, not from values left
  // in memory by the previous song.
  EXPECT_EQ(playState()->modchartSaves->keyList().size(), 0u);
  eval("initSaveData('progress')");
  EXPECT_EQ(eval("getDataFromSave('progress', 'level')").toFloat(), 3);
}

TEST_F(Extra, FilesAreWrittenAndDeletedOnlyInsideTheModsFolder) {
  // The folder has to exist, or the writes aimed at it would fail for want of a directory and
  // prove nothing about confinement.
  fs::create_directories(gameFolder() / "outside");
  struct Case {
    const char* code;
    bool written;
    const char* where;
  };
  // A third argument of true takes the path from the game folder instead of the mods folder. Each
  // refused row names the place where the file would have landed, so the disk is checked as well
  // as the result.
  const Case saves[] = {
      {"saveFile('note.txt', 'hi')", true, "mods/note.txt"},
      {"saveFile('mods/playtest/abs.txt', 'hi', true)", true, "mods/playtest/abs.txt"},
      {"saveFile('../outside/escape.txt', 'x')", false, "outside/escape.txt"},
      {"saveFile('outside/rel.txt', 'x', true)", false, "outside/rel.txt"},
      {"saveFile('/tmp/vorta-escape.txt', 'x', true)", false, "/tmp/vorta-escape.txt"},
      {"saveFile('missing/folder/x.txt', 'x')", false, "mods/missing/folder/x.txt"},
  };
  for (const Case& c : saves) {
    traces.clear();
    EXPECT_EQ(eval(c.code), Dynamic(c.written)) << c.code;
    EXPECT_EQ(fs::exists(fs::path(c.where).is_absolute() ? fs::path(c.where) : gameFolder() / c.where), c.written)
        << c.code;
    if (!c.written) {
      EXPECT_TRUE(traced("saveFile: Error trying to save ")) << c.code;
    }
  }
  std::ofstream(gameFolder() / "mods/playtest/gone.txt") << "x";
  // The bare name is found although the file lies in mods/playtest, so that mod's folder is
  // searched too.
  EXPECT_EQ(eval("checkFileExists('gone.txt')"), Dynamic(true));
  EXPECT_EQ(eval("getTextFromFile('gone.txt')").toString(), "x");
  EXPECT_EQ(eval("deleteFile('gone.txt')"), Dynamic(true));
  EXPECT_FALSE(fs::exists(gameFolder() / "mods/playtest/gone.txt"));
  EXPECT_EQ(eval("deleteFile('gone.txt')"), Dynamic(false));
  // The game's own assets are not the scripts' to delete.
  traces.clear();
  EXPECT_EQ(eval("deleteFile('images/noteSkins/NOTE_assets.png')"), Dynamic(false));
  EXPECT_TRUE(traced("deleteFile: Error trying to delete images/noteSkins/NOTE_assets.png"));
  EXPECT_TRUE(fs::exists(gameFolder() / "assets/images/noteSkins/NOTE_assets.png"));
  // Reads and listings do not climb out either.
  std::ofstream(gameFolder() / "outside/secret.txt") << "secret";
  EXPECT_EQ(eval("checkFileExists('../outside/secret.txt', true)"), Dynamic(false));
  // Reading reaches further than writing: a file in the game folder but outside mods can be seen,
  // though saveFile refuses to write there.
  EXPECT_EQ(eval("checkFileExists('outside/secret.txt', true)"), Dynamic(true));
  EXPECT_EQ(eval("checkFileExists('outside', true)"), Dynamic(true));
  EXPECT_EQ(eval("getTextFromFile('../../outside/secret.txt') == nil"), Dynamic(true));
  // The length operator raises an error on nil, so a result of 0 also shows that a refused or
  // missing folder gives an empty table.
  EXPECT_EQ(eval("#directoryFileList('mods/../..')").toFloat(), 0);
  EXPECT_EQ(eval("#directoryFileList('no/such/folder')").toFloat(), 0);
  // The writes into this folder were refused above, so the secret is its one file and must be the
  // first entry; Lua counts from 1.
  EXPECT_EQ(eval("directoryFileList('outside')[1]").toString(), "secret.txt");
}

TEST_F(Extra, InputAnswersForKeysActionsAndMissingGamepads) {
  keyDown(SDLK_SPACE);
  keyDown(SDLK_LEFT);
  frame();
  EXPECT_EQ(eval("keyboardPressed('SPACE')"), Dynamic(true));
  // Key names are matched with their case here, and an unknown one gives nil rather than false.
  EXPECT_EQ(eval("keyboardPressed('space') == nil"), Dynamic(true));
  EXPECT_EQ(eval("keyPressed('LEFT')"), Dynamic(true));
  EXPECT_EQ(eval("keyPressed('note_left')"), Dynamic(true));
  EXPECT_EQ(eval("keyPressed('right')"), Dynamic(false));
  EXPECT_EQ(eval("keyPressed()"), Dynamic(false));
  EXPECT_EQ(eval("anyGamepadPressed('a')"), Dynamic(false));
  EXPECT_EQ(eval("gamepadJustPressed(-1, 'A')"), Dynamic(false));
  EXPECT_EQ(eval("gamepadPressed(7, 'A')"), Dynamic(false));
  EXPECT_EQ(eval("gamepadAnalogX(7)").toFloat(), 0);
  EXPECT_EQ(eval("gamepadAnalogY(0, false)").toFloat(), 0);
  // Letting go of the keys and running a frame leaves no key held when the test ends.
  keyUp(SDLK_SPACE);
  keyUp(SDLK_LEFT);
  frame();
}

}  // namespace
}  // namespace vortalua::testing
