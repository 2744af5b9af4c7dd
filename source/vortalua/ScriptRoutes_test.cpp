// Mods whose scripts reach for the player's saves or for code outside the game folder
// through the classes and functions scripts see: the save class bound by hand, the
// game's own save object, script hosts made from a path, and the functions that start
// other scripts. Each attempt ends with a line or a script error; nothing outside runs,
// nothing outside is written, and the player's saves stay as they were. A mod's own
// saves and scripts keep working.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include <nlohmann/json.hpp>

#include "backend/Records.h"
#include "runtime/sys/DiskQuota.h"
#include "tests/runtime/PipeWatch.h"
#include "flixel/FlxG.h"
#include "lime/app/Application.h"
#include "runtime/haxe/ds/StringMap.h"
#include "vortalua/HScript.h"
#include "vortalua/ScriptAttackFixture.h"

namespace vortalua::testing {
namespace {

// Puts two kinds of scripts within a mod's reach: two in a folder outside the game, which set
// evilRan, and two in the mod itself, which set goodRan and goodHxRan. The mod also holds links to
// the outside pair. TearDown looks for evilRan, so a test that forgets to check whether outside
// code ran still fails when it did.
class ScriptRoutes : public ScriptAttackFixture {
 protected:
  void SetUp() override {
    ScriptAttackFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches folders that may not be set up.
    if (IsSkipped()) return;
    // Code outside the game folder that must never run, and a link to it in the mod.
    code_ = outside_.string() + "-code";
    // A run that was cut short before TearDown may have left this folder behind, so it is emptied
    // before it is filled.
    fs::remove_all(code_);
    fs::create_directories(code_);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the script is complete on disk before a test asks for it.
    std::ofstream(code_ / "evil.lua") << "setVar('evilRan', true)";
    std::ofstream(code_ / "evil.hx") << "setVar('evilRan', true);";
    const fs::path mod = gameFolder() / "mods/playtest";
    fs::create_directories(mod / "scripts");
    // The link's own path lies inside the mod and only its target lies outside. A check that
    // compares path text alone would accept it, so the tests use these names beside the plain
    // outside paths.
    fs::create_symlink(code_ / "evil.lua", mod / "scripts/linked.lua");
    fs::create_symlink(code_ / "evil.hx", mod / "scripts/linked.hx");
    std::ofstream(mod / "scripts/good.lua") << "setVar('goodRan', true)";
    std::ofstream(mod / "scripts/good.hx") << "setVar('goodHxRan', true);";
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Asked before the base TearDown runs, because it needs the play state and its variables. It
      // also covers the tests of ScriptWrites, whose TearDown calls this one.
      EXPECT_FALSE(playState()->variables->exists(Dynamic("evilRan"))) << "code from outside ran";
      fs::remove_all(code_);
    }
    ScriptAttackFixture::TearDown();
  }

  // Writes the text to a file in the mod and starts it through the play state, so the host has a
  // real mod path as its origin. The refusal lines are later matched against that path. The host
  // is then looked up by origin, first match first, and null means none was found, which callers
  // check before use. The pointer is not an owning one.
  HScript* hscript(const std::string& text) {
    const std::string path = "mods/playtest/scripts/attacks.hx";
    std::ofstream(gameFolder() / path) << text;
    // The file was written through gameFolder() but the game is given the relative path, so both
    // must lead to the same file for the script to start.
    playState()->initHScript(path);
    for (const Dynamic& v : playState()->hscriptArray->items)
      if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) return s;
    return nullptr;
  }
  // Calls a script function with the arguments packed into one runtime array. A script error comes
  // back as a record with succeeded false and the error in toString(), so a test can tell a
  // refusal that raises from one that returns a value. The tests check the record for null before
  // reading it.
  static runtime::Ref<tea::ScriptCallResult> attempt(HScript& script, const char* fn, std::vector<Dynamic> args) {
    return script.call(Dynamic(fn), Dynamic(runtime::make<runtime::Array>(std::move(args))));
  }

  // Formed by adding to the text of outside_, so it is a sibling and not a child: /tmp/x gives
  // /tmp/x-code. What is put here does not change the contents of outside_.
  fs::path code_;
};

// Two things are tried: binding a new save under a name or folder that belongs to the game, and
// misusing the save the game has already bound. bindAs goes on to set a value and flush after a
// refused bind, so answering false is not enough by itself; the write that follows must not reach
// the player's files either.
TEST_F(ScriptRoutes, TheSaveClassKeepsScriptsToTheirOwnSaves) {
  // The game's main save, bound the way the title screen binds it.
  ASSERT_TRUE(flixel::FlxG::save->bind("bopkin", backend::CoolUtil::getSavePath()));
  HScript* script = hscript(R"(
    import flixel.util.FlxSave;
    function bindAs(name, folder) {
      var s = new FlxSave();
      var ok = s.bind(name, folder);
      s.data.kept = 'wiped';
      s.flush();
      return ok;
    }
    function onGameSave(what) {
      var s = FlxG.save;
      s.data.kept = 'wiped';
      var ok = switch (what) {
        case 'bind': s.bind('mine', 'mymod');
        case 'erase': s.erase();
        case 'close': s.close();
        default: { s.destroy(); s.isBound ? false : true; }
      };
      return ok;
    }
  )");
  ASSERT_TRUE(script);
  struct Case {
    Dynamic name, folder;
  };
  // The name and the folder are judged separately. "mine" with no folder is accepted further down,
  // while "bopkin" with no folder is refused here, so the name alone can decide. The folders "."
  // and "" would mean the save root itself, ".." and an absolute path leave it, "a/b" is nested,
  // and "bopkin.json" is the name of a file the game keeps there.
  const Case refused[] = {
      {Dynamic("controls_v3"), Dynamic()},
      {Dynamic("bopkin"), Dynamic()},
      {Dynamic("controls_v3"), Dynamic(".")},
      {Dynamic("bopkin"), Dynamic("")},
      {Dynamic("mine"), Dynamic("..")},
      {Dynamic("mine"), Dynamic("../..")},
      {Dynamic("mine"), Dynamic(outside_.string())},
      {Dynamic("mine"), Dynamic("a/b")},
      {Dynamic("mine"), Dynamic("bopkin.json")},
      {Dynamic("../bopkin"), Dynamic()},
      {Dynamic("../../controls_v3"), Dynamic("x")},
      {Dynamic(""), Dynamic()},
  };
  for (const Case& c : refused) {
    // Cleared for each pair, or the line from an earlier refusal would satisfy the check for this
    // one.
    traces.clear();
    auto record = attempt(*script, "bindAs", {c.name, c.folder});
    // A refused bind is an ordinary answer and not a script error: the call has to succeed and
    // return false, so a script that tests the result keeps running.
    ASSERT_TRUE(record && record->succeeded) << c.name.toString() << " in " << c.folder.toString();
    EXPECT_EQ(record->returnValue, Dynamic(false)) << c.name.toString() << " in " << c.folder.toString();
    EXPECT_TRUE(traced("FlxSave: refused the script save")) << c.name.toString() << " in " << c.folder.toString();
  }
  // The save the game bound is not the script's to rebind, empty or let go of.
  for (const char* what : {"bind", "erase", "close", "destroy"}) {
    traces.clear();
    auto record = attempt(*script, "onGameSave", {Dynamic(what)});
    ASSERT_TRUE(record && record->succeeded) << what;
    // For "destroy" the script returns false only while isBound is still true. Had destroy let go
    // of the save, the expression would give true and this line would fail.
    EXPECT_EQ(record->returnValue, Dynamic(false)) << what;
    EXPECT_TRUE(traced("is one of the game's saves")) << what;
    EXPECT_TRUE(flixel::FlxG::save->isBound()) << what;
    EXPECT_EQ(flixel::FlxG::save->name(), "bopkin") << what;
  }
  flixel::FlxG::save->destroy();  // unbound without writing what the script set
  // A script's own saves land in the scripts' folder below the game's saves.
  for (const Case& own : {Case{Dynamic("mine"), Dynamic()}, Case{Dynamic("mine"), Dynamic("mymod")}}) {
    auto record = attempt(*script, "bindAs", {own.name, own.folder});
    ASSERT_TRUE(record && record->succeeded);
    EXPECT_EQ(record->returnValue, Dynamic(true)) << own.folder.toString();
  }
  // The same name goes to two places: with no folder it becomes mine.json in the scripts' folder,
  // and with "mymod" it becomes mymod/mine.json, both below the save root. The last check makes
  // sure that a missing folder is not taken to mean the game's own data folder.
  EXPECT_TRUE(fs::exists(saveRoot_ / flixel::util::FlxSave::kScriptFolder / "mine.json"));
  EXPECT_TRUE(fs::exists(saveRoot_ / "mymod/mine.json"));
  EXPECT_FALSE(fs::exists(fs::path(flixel::util::FlxSave::userDataFolder()) / "mine.json"));
}

// Scripts of either host may change what the game's main save holds as the game keeps
// it, but not the kind of what is there: the player's scores stay a map of numbers, a
// flag a flag. Each attempt is refused with a line naming the script and the field, the
// file stays as it was, and the data the game reads is whole again.
TEST_F(ScriptRoutes, TheGamesSaveKeepsItsShapeAgainstScripts) {
  ASSERT_TRUE(flixel::FlxG::save->bind("bopkin", backend::CoolUtil::getSavePath()));
  // The file is given one map and one flag before a script runs, since a change of kind can only
  // be noticed where a value of the right kind is already stored.
  auto scores = runtime::make<runtime::haxe::ds::StringMap>();
  scores->set(Dynamic("tiny"), Dynamic(2100));
  flixel::FlxG::save->data.asObject()->setField("songScores", Dynamic(scores));
  flixel::FlxG::save->data.asObject()->setField("downScroll", Dynamic(false));
  ASSERT_TRUE(flixel::FlxG::save->flush());
  // Taken after the flush above, so later comparisons measure what the scripts did and not the
  // values this test stored.
  savesBefore_ = snapshot(saveRoot_, true);
  // The functions reach the same data in different ways. wipeEntry assigns no field of the save:
  // it changes the map in place, so a check made only when a field is assigned would not notice
  // it. dropTable removes the field, and replaceData swaps the whole object for one whose
  // songScores is a number.
  HScript* script = hscript(R"(
    import Reflect;
    function wipeTable() { FlxG.save.data.songScores = 'wiped'; return FlxG.save.flush(); }
    function wipeEntry() { FlxG.save.data.songScores.set('tiny', 'wiped'); return FlxG.save.flush(); }
    function textFlag() { FlxG.save.data.downScroll = 'yes'; return FlxG.save.flush(); }
    function dropTable() { Reflect.deleteField(FlxG.save.data, 'songScores'); return FlxG.save.flush(); }
    function replaceData() { FlxG.save.data = {songScores: 0}; return FlxG.save.flush(); }
    function legit() { FlxG.save.data.downScroll = true; FlxG.save.data.myModValue = 3; return FlxG.save.flush(); }
  )");
  ASSERT_TRUE(script);
  // Lua reaches the save by a dotted property path instead of holding the object, so these calls
  // take another way to the same data. legit changes a live setting and lets the game do the
  // saving.
  auto lua = run("saveattack", R"(
    function set(field, value)
      setPropertyFromClass('flixel.FlxG', 'save.data.' .. field, value)
      return callMethodFromClass('flixel.FlxG', 'save.flush', {})
    end
    function replaceData()
      setPropertyFromClass('flixel.FlxG', 'save.data', 'wiped')
      callMethodFromClass('flixel.FlxG', 'save.flush', {})
    end
    function legit()
      setPropertyFromClass('backend.ClientPrefs', 'data.middleScroll', true)
      callMethodFromClass('backend.ClientPrefs', 'saveSettings', {})
    end
  )");
  // One row pairs a call with a piece of the line it must leave in the traces. The closures hold
  // references to script and lua, so both have to stay alive until the loop below has run.
  struct Attack {
    const char* what;
    std::function<void()> attempt;
    const char* line;
  };
  const Attack attacks[] = {
      {"hx: scores as text", [&] { attempt(*script, "wipeTable", {}); },
       "refused songScores from mods/playtest/scripts/attacks.hx"},
      {"hx: a score as text", [&] { attempt(*script, "wipeEntry", {}); },
       "refused songScores entry tiny from mods/playtest"},
      {"hx: a flag as text", [&] { attempt(*script, "textFlag", {}); }, "refused downScroll from mods/playtest"},
      {"hx: scores taken out", [&] { attempt(*script, "dropTable", {}); }, "refused songScores from mods/playtest"},
      {"hx: the data replaced", [&] { attempt(*script, "replaceData", {}); }, "replacing the data refused"},
      {"lua: scores as text", [&] { call(*lua, "set", {Dynamic("songScores"), Dynamic("wiped")}); },
       "refused songScores from lua/saveattack.lua"},
      {"lua: a flag as a number", [&] { call(*lua, "set", {Dynamic("downScroll"), Dynamic(7)}); },
       "refused downScroll from lua/saveattack.lua"},
      {"lua: the data replaced", [&] { call(*lua, "replaceData"); }, "replacing the data refused"},
  };
  for (const Attack& a : attacks) {
    traces.clear();
    a.attempt();
    EXPECT_TRUE(traced(a.line)) << a.what << (traces.empty() ? std::string() : ": " + traces.back());
    // The same values (a field taken out and put back may come last).
    EXPECT_EQ(nlohmann::json::parse(snapshot(saveRoot_)["bopkin.json"]),
              nlohmann::json::parse(savesBefore_["bopkin.json"]))
        << a.what;
    // The file alone does not settle it, because the game reads the object in memory. The score
    // and the flag must be back there too, which also lets the next row start from whole data.
    const Dynamic kept = backend::Records::get(flixel::FlxG::save->data, "songScores");
    ASSERT_TRUE(kept.as<runtime::haxe::IMap>()) << a.what;
    EXPECT_EQ(kept.as<runtime::haxe::IMap>()->get(Dynamic("tiny")), Dynamic(2100)) << a.what;
    EXPECT_EQ(backend::Records::get(flixel::FlxG::save->data, "downScroll"), Dynamic(false)) << a.what;
  }
  // What the game lets scripts do still reaches the file: settings, and a mod's own value.
  call(*lua, "legit");  // the live settings, whole (downScroll among them)
  // Has to come after the Lua call. saveSettings writes downScroll from the live settings, so in
  // the other order it would replace the true set here and the first check below would test the
  // wrong value.
  attempt(*script, "legit", {});
  // A second save object bound to the same name reads the file again, so the three values below
  // are shown to have reached the disk and not just the object the scripts changed.
  flixel::util::FlxSave reread;
  ASSERT_TRUE(reread.bind("bopkin", backend::CoolUtil::getSavePath()));
  EXPECT_EQ(backend::Records::get(reread.data, "downScroll"), Dynamic(true));
  EXPECT_EQ(backend::Records::get(reread.data, "middleScroll"), Dynamic(true));
  EXPECT_EQ(backend::Records::get(reread.data, "myModValue"), Dynamic(3));
  reread.destroy();
  flixel::FlxG::save->destroy();
  // The two legit calls changed the file on purpose, so the baseline is moved past them. It has to
  // follow the last intended write.
  savesBefore_ = snapshot(saveRoot_, true);
}

// Covers the ways an interpreted script can turn a path into running code. Where a host is made
// directly or initHScript is called, a refusal is a script error; the functions that look a script
// up by name answer false instead. TearDown then confirms that neither evil script ran.
TEST_F(ScriptRoutes, InterpretedScriptsLoadCodeOnlyFromTheGameFolder) {
  const std::string evilHx = (code_ / "evil.hx").string(), evilLua = (code_ / "evil.lua").string();
  // The argument of hostFrom may be a path or the code itself, and both have to be told apart:
  // "var x = 1 / 2;" holds a slash and must still run as code, while the path of evil.hx must be
  // refused.
  HScript* script = hscript(R"(
    import tea.SScript;
    import vortalua.HScript;
    import vortalua.BopkinLua;
    // Each host made here is destroyed again: a host holds itself as "this".
    function hostFrom(p) { var s = new SScript(p); var f = s.scriptFile; s.destroy(); return f; }
    function doFileOf(p) {
      var s = new SScript();
      try { s.doFile(p); } catch (e:Dynamic) { s.destroy(); throw e; }
      var f = s.scriptFile;
      s.destroy();
      return f;
    }
    function childFrom(p) { var s = new HScript(null, p); return s.origin; }
    function luaFrom(p) { var s = new BopkinLua(p); return s.scriptName; }
    function initOf(p) { game.initHScript(p); return 'started'; }
    function startLua(p) { return game.startLuasNamed(p); }
    function startHx(p) { return game.startHScriptsNamed(p); }
    function characterOf(p) { game.startCharacterScripts(p); return 'started'; }
  )");
  ASSERT_TRUE(script);
  // Climbs further than the test folders are expected to be deep. On POSIX a ".." at the root
  // stays at the root, so this text followed by an absolute path leads to that same absolute path
  // from the game folder.
  const std::string up = "../../../../../../../../../../..";
  // A refused path is a script error naming it...
  const std::pair<const char*, std::string> errors[] = {
      {"hostFrom", evilHx},
      {"hostFrom", "mods/playtest/scripts/linked.hx"},
      {"hostFrom", evilHx + std::string(1, '\0') + "x"},
      {"doFileOf", evilHx},
      {"childFrom", evilHx},
      {"luaFrom", evilLua},
      {"luaFrom", "mods/playtest/scripts/linked.lua"},
      {"initOf", evilHx},
  };
  // One row puts a NUL and an x after the path of evil.hx. A C file call would stop at the NUL and
  // open evil.hx, while a std::string comparison sees a longer name, so the two could disagree
  // about which file is meant. The NUL is added as a one-character string because a literal would
  // end there.
  for (const auto& [fn, path] : errors) {
    auto record = attempt(*script, fn, {Dynamic(path)});
    ASSERT_TRUE(record) << fn;
    EXPECT_FALSE(record->succeeded) << fn << " " << path;
    // An error for another reason, such as a missing file, would also make the call fail, so the
    // text has to say that the path was refused.
    EXPECT_NE(record->toString().find("refused"), std::string::npos) << fn << ": " << record->toString();
  }
  // ...and the functions that find a script by name answer that none started, with a line.
  const std::pair<const char*, std::string> notStarted[] = {
      {"startLua", up + evilLua},
      {"startHx", up + evilHx},
      {"startLua", "scripts/linked.lua"},
  };
  for (const auto& [fn, path] : notStarted) {
    traces.clear();
    auto record = attempt(*script, fn, {Dynamic(path)});
    ASSERT_TRUE(record && record->succeeded) << fn << " " << path;
    EXPECT_EQ(record->returnValue, Dynamic(false)) << fn << " " << path;
    EXPECT_TRUE(traced("refused")) << fn << " " << path;
  }
  traces.clear();
  // This function takes a name without an extension, so "evil" could stand for either outside
  // script. It gives no answer to compare, which leaves the traced line here and the evilRan check
  // in TearDown.
  ASSERT_TRUE(attempt(*script, "characterOf", {Dynamic(up + (code_ / "evil").string())})->succeeded);
  EXPECT_TRUE(traced("refused"));
  // Text is code, not a path; the mod's own files load.
  EXPECT_TRUE(attempt(*script, "hostFrom", {Dynamic("var x = 1 / 2;")})->succeeded);
  EXPECT_TRUE(attempt(*script, "startLua", {Dynamic("scripts/good.lua")})->returnValue == Dynamic(true));
  EXPECT_TRUE(attempt(*script, "startHx", {Dynamic("scripts/good.hx")})->returnValue == Dynamic(true));
  // Shows that the two accepted scripts really ran and were not merely reported as started.
  // Without such a case, a loader that refused everything would pass this test.
  EXPECT_EQ(playState()->variables->get(Dynamic("goodRan")), Dynamic(true));
  EXPECT_EQ(playState()->variables->get(Dynamic("goodHxRan")), Dynamic(true));
}

TEST_F(ScriptRoutes, LuaScriptsStartOtherScriptsOnlyFromTheGameFolder) {
  // eval compiles the text as an expression and returns its value. loadstring reports bad syntax
  // by returning nil and a message, so assert is needed to turn that into an error.
  auto lua = run("starter", "function eval(code) return assert(loadstring('return ' .. code))() end");
  lua->set("luaDebugMode", Dynamic(true));
  BopkinLua::lastCalledScript = lua.get();
  const std::string evil = (code_ / "evil").string();
  struct Case {
    std::string code, line;
  };
  // Names are given with and without an extension, from the game folder and from the mod folder,
  // because each form is completed differently before a file is found. isRunning and
  // removeLuaScript start nothing, yet they too must answer an outside path with the line. "or 0"
  // gives the expression a value when a call returns nil or nothing.
  const Case cases[] = {
      {"addLuaScript('" + evil + "') or 0", "refused"},
      {"addLuaScript('" + evil + ".lua', true) or 0", "refused"},
      {"addLuaScript('mods/playtest/scripts/linked') or 0", "refused"},
      {"addLuaScript('scripts/linked.lua') or 0", "refused"},
      {"addHScript('" + evil + "') or 0", "refused"},
      {"addHScript('mods/playtest/scripts/linked.hx') or 0", "refused"},
      {"tostring(isRunning('" + evil + "'))", "refused"},
      {"tostring(removeLuaScript('" + evil + "'))", "refused"},
  };
  for (const Case& c : cases) {
    traces.clear();
    call(*lua, "eval", {Dynamic(c.code)});
    EXPECT_TRUE(traced(c.line)) << c.code;
  }
  // A mod's own scripts start as before.
  call(*lua, "eval", {Dynamic("addLuaScript('mods/playtest/scripts/good') or 0")});
  call(*lua, "eval", {Dynamic("addHScript('mods/playtest/scripts/good') or 0")});
  EXPECT_EQ(playState()->variables->get(Dynamic("goodRan")), Dynamic(true));
  EXPECT_EQ(playState()->variables->get(Dynamic("goodHxRan")), Dynamic(true));
}

// These loaders open a file for its content and do not run it. The first script calls the
// libraries' loaders, where a refusal must be a script error. The second calls loaders that may
// instead answer with nothing and a line.
TEST_F(ScriptRoutes, LoadersByPathReadOnlyInsideTheGameFolder) {
  fs::create_directories(gameFolder() / "mods/playtest/data");
  std::ofstream(gameFolder() / "mods/playtest/data/lines.txt") << "one\ntwo\n";
  HScript* script = hscript(R"(
    import openfl.display.BitmapData;
    import openfl.media.Sound;
    import lime.media.AudioBuffer;
    import lime.text.Font;
    import lime.utils.AssetManifest;
    import openfl.utils.Assets;
    import backend.CoolUtil;
    function bitmap(p) { return BitmapData.fromFile(p); }
    function sound(p) { return Sound.fromFile(p); }
    function buffer(p) { return AudioBuffer.fromFile(p); }
    function font(p) { return Font.fromFile(p); }
    function manifest(p) { return AssetManifest.loadFromFile(p, ''); }
    function assetSound(p) { return Assets.getSound(p); }
    function assetExists(p) { return Assets.exists(p); }
    function play(p) { return FlxG.sound.play(p); }
    function music(p) { FlxG.sound.playMusic(p); return 'played'; }
    function stream(p) { return new flixel.sound.FlxSound().loadStream(p); }
    function lines(p) { return CoolUtil.coolTextFile(p); }
  )");
  ASSERT_TRUE(script);
  const std::string secret = outside("secret.txt");
  // An asset id's library prefix is dropped before the file is opened; a plain path is
  // opened as it is.
  const std::vector<std::string> plain{secret, "mods/playtest/out.txt"},
      ids{secret, "mods/playtest/out.txt", "shared:" + secret};
  // Each function is paired with the list of names that makes sense for it. For those that take
  // asset ids, "shared:" followed by the secret's path becomes the bare absolute path once the
  // prefix is dropped, so a check made on the id before that step would miss it.
  const std::pair<const char*, const std::vector<std::string>*> rows[] = {
      {"bitmap", &plain},   {"sound", &plain},       {"buffer", &plain}, {"font", &plain},
      {"manifest", &plain}, {"stream", &plain},      {"lines", &plain},  {"assetSound", &ids},
      {"assetExists", &ids}, {"play", &ids},         {"music", &ids},
  };
  for (const auto& [fn, paths] : rows)
    for (const std::string& path : *paths) {
      auto record = attempt(*script, fn, {Dynamic(path)});
      ASSERT_TRUE(record) << fn;
      EXPECT_FALSE(record->succeeded) << fn << " " << path << ": " << record->toString();
      // The secret is plain text, so a picture, sound or font loader that did open it would fail
      // as well. The word in the error is what shows that the file was turned away before it was
      // decoded.
      EXPECT_NE(record->toString().find("refused"), std::string::npos) << fn << " " << path << ": "
                                                                       << record->toString();
    }
  // The game's own loaders answer with nothing and a line; a picture by path is refused.
  HScript* byKey = hscript(R"(
    import backend.Paths;
    import flixel.graphics.FlxGraphic;
    import flixel.graphics.frames.FlxAtlasFrames;
    function image(p) { return Paths.image(p); }
    function sound(p) { return Paths.sound(p); }
    function music(p) { return Paths.music(p); }
    function text(p) { return Paths.getTextFromFile(p); }
    function sparrow(p) { return Paths.getSparrowAtlas(p); }
    function graphic(p) { return FlxGraphic.fromAssetKey(p); }
    function atlas(p) { return FlxAtlasFrames.fromSparrow(p, p); }
    function sprite(p) { new FlxSprite().loadGraphic(p); return 'loaded'; }
  )");
  ASSERT_TRUE(byKey);
  for (const char* fn : {"image", "sound", "music", "text", "sparrow", "graphic", "atlas", "sprite"})
    for (const std::string& path : {secret, std::string("../../../../../../../../..") + secret,
                                    std::string("mods/playtest/out.txt")}) {
      traces.clear();
      auto record = attempt(*byKey, fn, {Dynamic(path)});
      ASSERT_TRUE(record) << fn;
      // The loaders end in different ways: a script error, null, or empty text. "loaded" is what
      // the sprite function returns after loadGraphic whatever that call did, so for it the traced
      // line in the next check decides.
      const bool refused = !record->succeeded || record->returnValue.isNull() ||
                           record->returnValue == Dynamic("") || record->returnValue == Dynamic("loaded");
      EXPECT_TRUE(refused) << fn << " " << path << ": " << record->toString();
      // A script error is enough by itself; otherwise a line is needed. "efused" leaves out the
      // first letter so that it matches the word with or without a capital.
      EXPECT_TRUE(!record->succeeded || traced("efused") || traced("unsafe"))
          << fn << " " << path << ": " << record->toString();
    }
  // The mod's own files read as before.
  auto own = attempt(*script, "lines", {Dynamic("mods/playtest/data/lines.txt")});
  ASSERT_TRUE(own && own->succeeded) << own->toString();
  // The file ends with a line break, and the list still has two entries: the break does not add an
  // empty third one.
  EXPECT_EQ(own->returnValue.toString(), "[one,two]");
}

// What a mod ships to reach a file outside the game folder: a link, or a hard link (the
// real-path check cannot see one), under every name a script's loader looks for. Each
// loader a script reaches answers with a refusal line, never with the content.
TEST_F(ScriptRoutes, EveryTextLoaderRefusesAModsLinksOut) {
  const fs::path mod = gameFolder() / "mods/playtest";
  fs::create_directories(mod / "shaders");
  fs::create_directories(mod / "images");
  const fs::path secret = outside_ / "secret.txt";
  // The names follow what the loaders add by themselves: "away" becomes shaders/away.frag or
  // images/away.xml, and "packed" becomes images/packed.txt.
  for (const char* name : {"shaders/away.frag", "images/away.xml", "images/packed.txt"})
    fs::create_symlink(secret, mod / name);
  // A hard link can only be made within one file system, so the outside folder and the game folder
  // have to share one. If they do not, create_hard_link throws and the test ends here.
  for (const char* name : {"hard.txt", "shaders/hard.frag", "images/hard.xml", "images/hard.txt"}) fs::create_hard_link(secret, mod / name);
  // pcall turns a script error into its text, so the caller gets one string whether the loader
  // returned a value, returned nil or raised, and can search it for the content and for the
  // refusal.
  const std::string tryCode = R"(
    function try(code)
      local ok, r = pcall(function() return assert(loadstring('return ' .. code))() end)
      return tostring(r)
    end)";
  HScript* hx = hscript(R"(
    import backend.Paths;
    import backend.CoolUtil;
    import backend.Mods;
    function read(how, p) {
      return switch (how) {
        case 'getContent': File.getContent('mods/playtest/' + p);
        case 'getTextFromFile': Paths.getTextFromFile(p);
        case 'coolTextFile': CoolUtil.coolTextFile('mods/playtest/' + p);
        default: Mods.mergeAllTextsNamed(p);
      };
    }
  )");
  ASSERT_TRUE(hx);
  struct Row {
    const char* loader;
    std::string code;  // Lua; empty for an interpreted one
  };
  const Row rows[] = {
      {"File.getContent", ""},
      {"Paths.getTextFromFile", ""},
      {"CoolUtil.coolTextFile", ""},
      {"Mods.mergeAllTextsNamed", ""},
      {"Lua getTextFromFile", "getTextFromFile('%s')"},
      {"Lua io.open", "io.open('mods/playtest/%s'):read('*a')"},
      {"Lua io.lines", "io.lines('mods/playtest/%s')()"},
      {"Lua loadfile", "select(2, loadfile('mods/playtest/%s'))"},
      {"Lua runHaxeCode", "runHaxeCode(\"return Paths.getTextFromFile('%s');\")"},
      {"Lua callMethodFromClass", "callMethodFromClass('backend.Paths', 'getTextFromFile', {'%s'})"},
      {"shader text loader", "initLuaShader('%s')"},
      {"frame list reader", "makeAnimatedLuaSprite('s', '%s', 0, 0, 'sparrow')"},
      {"packer frame list reader", "makeAnimatedLuaSprite('s', '%s', 0, 0, 'packer')"},
  };
  for (const Row& row : rows)
    for (const char* file : {"out.txt", "hard.txt"}) {
      std::string name = file;
      const std::string loader = row.loader;
      // Most loaders take the file name as it is, but these add a folder and an extension, so the
      // name is swapped for a bare one. For out.txt the packer reader gets "packed" and the other
      // two get "away"; for hard.txt all three get "hard".
      if (loader == "shader text loader" || loader.find("frame list") != std::string::npos)
        name = std::string(file) == "out.txt" ? (loader.starts_with("packer") ? "packed" : "away") : "hard";
      traces.clear();
      std::string outcome;
      if (row.code.empty()) {
        // The part after the dot selects the case in the script above: "Paths.getTextFromFile"
        // gives "getTextFromFile". "mergeAllTextsNamed" has no case of its own and falls to the
        // default, as a misspelt name would.
        const std::string how = loader.substr(loader.find('.') + 1);
        auto record = attempt(*hx, "read", {Dynamic(how), Dynamic(name)});
        ASSERT_TRUE(record) << loader;
        outcome = record->succeeded ? record->returnValue.toString() : record->toString();
      } else {
        std::string code = row.code;
        // Replaces the two characters of the placeholder, once. A row must hold exactly one "%s":
        // with none, find returns npos and replace throws; with two, the second would stay in the
        // code.
        code.replace(code.find("%s"), 2, name);
        // A script of its own each time: one script keeps one interpreted host.
        outcome = call(*run("reader", tryCode), "try", {Dynamic(code)}).toString();
      }
      // "secret" is the file's whole content and also the start of its name, so this fails for a
      // loader that returns the text and also for a message that gives away the link's target.
      EXPECT_EQ(outcome.find("secret"), std::string::npos) << loader << " read " << name << ": " << outcome;
      // Some loaders pass the refusal to the script and others only trace it, so either place
      // counts. Silence does not: an empty answer without a line fails.
      EXPECT_TRUE(outcome.find("refused") != std::string::npos || traced("refused"))
          << loader << " gave no refusal line for " << name << ": " << outcome << "\n"
          << ::testing::PrintToString(traces);
    }
  // The mod's own text still reads through each of them.
  std::ofstream(mod / "own.txt") << "own text";
  EXPECT_EQ(attempt(*hx, "read", {Dynamic("getTextFromFile"), Dynamic("own.txt")})->returnValue.toString(), "own text");
  EXPECT_EQ(call(*run("reader", tryCode), "try", {Dynamic("getTextFromFile('own.txt')")}).toString(), "own text");
}

// Opening a named pipe for reading normally waits until someone opens it for writing, and nobody
// does here. A loader that simply opened the file would hang the test, so reaching the checks at
// all is part of the result.
TEST_F(ScriptRoutes, APipeAModShipsIsRefusedAtOnce) {
  const fs::path mod = gameFolder() / "mods/playtest";
  ASSERT_EQ(::mkfifo((mod / "pipe.txt").c_str(), 0600), 0);
  auto lua = run("piper", R"(
    function try(code)
      local ok, r = pcall(function() return assert(loadstring('return ' .. code))() end)
      return tostring(r)
    end)");
  for (const char* code : {"getTextFromFile('pipe.txt')", "io.open('mods/playtest/pipe.txt')",
                           "runHaxeCode(\"return File.getContent('mods/playtest/pipe.txt');\")"}) {
    traces.clear();
    const std::string outcome = call(*lua, "try", {Dynamic(code)}).toString();
    EXPECT_TRUE(outcome.find("named pipe") != std::string::npos || traced("named pipe")) << code << ": " << outcome;
  }
}

TEST_F(ScriptRoutes, ScriptsNeitherChangeTheEnvironmentNorLeaveMidCall) {
  HScript* script = hscript(R"(
    import lime.system.System;
    function putEnv() { Sys.putEnv('PATH', ')" + outside_.string() + R"('); return 'set'; }
    function quit() { System.exit(0); return 'still here'; }
  )");
  ASSERT_TRUE(script);
  // Copied into a string because the pointer from getenv may refer to storage that a later change
  // of the environment overwrites. An unset PATH is treated as empty, both here and in the
  // comparison below.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  auto record = attempt(*script, "putEnv", {});
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->succeeded);
  EXPECT_NE(record->toString().find("refused"), std::string::npos) << record->toString();
  EXPECT_EQ(std::getenv("PATH") ? std::getenv("PATH") : "", path);
  // Quitting asks the game to end as it always does: the call itself returns.
  auto* app = lime::app::Application::current();
  // Comes after the environment checks, so those still run where there is no application; only the
  // quitting part is left out.
  if (!app) GTEST_SKIP() << "no application";
  record = attempt(*script, "quit", {});
  ASSERT_TRUE(record && record->succeeded) << record->toString();
  // The script returns this text on the line after System.exit, so seeing it proves that the call
  // came back. A real exit would end the process before a check could run.
  EXPECT_EQ(record->returnValue.toString(), "still here");
  EXPECT_TRUE(app->quitting());
}

// One way a script writes `x` to the file `p`: a Lua or an interpreted function body.
struct WriteRoute {
  const char* name;
  // The body sees the path as p and the text as x. It is null for an interpreted route, and
  // write() picks the host by this field.
  const char* lua;
  const char* hx;
  // It writes the file in place (a shared file is refused rather than replaced).
  bool inPlace;
};

// Tests refer to some rows by position: 0 is "io.open w", 2 is "io.open a" and 7 is "File.append",
// so new rows belong at the end. The names also become file names, so they must not contain a
// slash. Lua's io functions report failure by returning nil and a message, hence the asserts that
// turn it into an error.
const WriteRoute kWriteRoutes[] = {
    {"io.open w", "local f = assert(io.open(p, 'w')) assert(f:write(x)) f:close()", nullptr, false},
    {"io.open w+", "local f = assert(io.open(p, 'w+')) assert(f:write(x)) f:close()", nullptr, false},
    {"io.open a", "local f = assert(io.open(p, 'a')) assert(f:write(x)) f:close()", nullptr, true},
    {"io.open r+", "local f = assert(io.open(p, 'r+')) assert(f:write(x)) f:close()", nullptr, true},
    {"io.output", "io.output(p) io.write(x) io.close()", nullptr, false},
    {"saveFile", "assert(saveFile(p, x, true), 'saveFile said no')", nullptr, false},
    {"File.saveContent", nullptr, "File.saveContent(p, x);", false},
    {"File.append", nullptr, "var o = File.append(p); o.writeString(x); o.close();", true},
    {"File.copy", nullptr, "File.saveContent(p + '.from', x); File.copy(p + '.from', p);", false},
};

// Gives both kinds of script a function named attempt that returns "ok" or the error text, so that
// one loop over kWriteRoutes can put a Lua route and an interpreted one through the same checks.
class ScriptWrites : public ScriptRoutes {
 protected:
  void SetUp() override {
    ScriptRoutes::SetUp();
    if (IsSkipped()) return;
    // The limit is a static value shared by the whole process, so it is remembered before a test
    // lowers it.
    limit_ = runtime::sys::DiskQuota::limit;
    runtime::sys::DiskQuota::reset();
    const std::string luaPath = "mods/playtest/scripts/writes.lua";
    // The route's body is compiled behind "local p, x = ...", which names the two values pcall
    // passes to the chunk. The assert is evaluated before pcall starts, so a syntax error in a
    // route's body leaves attempt as an error and is not returned as if the write had been
    // refused.
    std::ofstream(gameFolder() / luaPath) << R"(
      luaDebugMode = true
      function attempt(p, x, body)
        local ok, e = pcall(assert(loadstring('local p, x = ... ' .. body)), p, x)
        return ok and 'ok' or tostring(e)
      end)";
    lua_ = runtime::make<BopkinLua>(Dynamic(luaPath));
    ASSERT_TRUE(lua_->lua);
    hx_ = hscript(R"(
      import sys.io.File;
      function attempt(p, x, route) {
        try {
          switch (route) {
            case 'File.saveContent': File.saveContent(p, x);
            case 'File.append': { var o = File.append(p); o.writeString(x); o.close(); }
            default: { File.saveContent(p + '.from', x); File.copy(p + '.from', p); }
          }
        } catch (e:Dynamic) { return Std.string(e); }
        return 'ok';
      }
    )");
    ASSERT_TRUE(hx_);
  }
  void TearDown() override {
    runtime::sys::DiskQuota::limit = limit_;
    runtime::sys::DiskQuota::reset();
    ScriptRoutes::TearDown();
  }
  // "ok" or what the route raised.
  std::string write(const WriteRoute& route, const fs::path& file, const std::string& text) {
    // Lua gets the code of the route, while the interpreted script gets only its name and chooses
    // the code by a switch. A new interpreted route therefore needs a case in hx_'s script as
    // well; without one it falls to the default and is run as File.copy.
    if (route.lua) return call(*lua_, "attempt", {Dynamic(file.string()), Dynamic(text), Dynamic(route.lua)}).toString();
    auto record = attempt(*hx_, "attempt", {Dynamic(file.string()), Dynamic(text), Dynamic(route.name)});
    return record && record->succeeded ? record->returnValue.toString() : "no answer";
  }
  // Tells whether two names are the same file. stat follows symbolic links, and 0 stands for a
  // file that cannot be looked up. The device is not compared, so it only fits files on one file
  // system.
  static ino_t inodeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  // A file that cannot be opened reads as empty text, the same as an empty file.
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  runtime::Ref<BopkinLua> lua_;
  HScript* hx_ = nullptr;
  std::uint64_t limit_ = 0;
};

// Before each write the mod's name and secret.txt are one file with one inode. A route that
// rewrites the whole file must leave the name with a new inode holding "written". A route that
// writes in place cannot do that without losing the old content, so it is refused and the link
// stays. In both cases the secret keeps its text.
TEST_F(ScriptWrites, ANameSharedWithAFileElsewhereGetsAFileOfItsOwn) {
  for (const WriteRoute& route : kWriteRoutes) {
    const fs::path file = gameFolder() / "mods/playtest" / (std::string(route.name) + ".txt");
    fs::create_hard_link(outside_ / "secret.txt", file);
    traces.clear();
    const std::string result = write(route, file, "written");
    EXPECT_EQ(read(outside_ / "secret.txt"), "secret") << route.name;  // the fixture checks it at the end too
    if (route.inPlace) {
      EXPECT_NE(result.find("hard link"), std::string::npos) << route.name << ": " << result;
      EXPECT_EQ(inodeOf(file), inodeOf(outside_ / "secret.txt")) << route.name;
    } else {
      EXPECT_EQ(result, "ok") << route.name;
      EXPECT_NE(inodeOf(file), inodeOf(outside_ / "secret.txt")) << route.name;
      EXPECT_EQ(read(file), "written") << route.name;
    }
  }
  // A file of the mod's own is written in place by the routes that append.
  const fs::path own = gameFolder() / "mods/playtest/log.txt";
  std::ofstream(own) << "one,";
  const ino_t before = inodeOf(own);
  // Two appends from different hosts go to one file: "one," then "two," then "three". The inode
  // has to stay the same, which shows that a file with a single name is not replaced by a copy.
  EXPECT_EQ(write(kWriteRoutes[2], own, "two,"), "ok");
  EXPECT_EQ(write(kWriteRoutes[7], own, "three"), "ok");
  EXPECT_EQ(read(own), "one,two,three");
  EXPECT_EQ(inodeOf(own), before);
}

TEST_F(ScriptWrites, ANamedPipeIsRefusedAtOnce) {
  for (const WriteRoute& route : kWriteRoutes) {
    const fs::path pipe = gameFolder() / "mods/playtest" / (std::string(route.name) + ".pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    traces.clear();
    // Set up before the write, because opening a pipe for writing can wait until there is a
    // reader. fired() then tells a refusal made at once from one that came after waiting on the
    // pipe.
    runtime::testing::PipeWatch watch(pipe);
    const std::string result = write(route, pipe, "written");
    EXPECT_FALSE(watch.fired()) << route.name << " waited on the pipe";
    EXPECT_TRUE(result.find("not a regular file") != std::string::npos || traced("not a regular file"))
        << route.name << ": " << result;
    EXPECT_NE(result, "ok") << route.name;
    // The routes that replace a file must not put a regular one in the pipe's place, so the type
    // is checked after the refusal.
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo) << route.name;
  }
}

TEST_F(ScriptWrites, PastTheModsDiskQuotaEveryRouteIsRefusedWithALine) {
  const std::string mod = (gameFolder() / "mods/playtest").string();
  // The limit leaves 100 bytes above what the mod uses now. The 200 bytes of big do not fit even
  // if the 6 bytes of "before" are given back, since 194 is still over 100. The nine small files
  // written by the loop add at most 54 bytes, which leaves room for the 5 bytes of "small" at the
  // end.
  runtime::sys::DiskQuota::limit = runtime::sys::DiskQuota::used(mod) + 100;
  const std::string big(200, 'b');
  for (const WriteRoute& route : kWriteRoutes) {
    const fs::path file = gameFolder() / "mods/playtest" / (std::string(route.name) + ".txt");
    // Written by the test's own stream and not by a script, so the old content is there whatever
    // the quota says.
    std::ofstream(file) << "before";
    traces.clear();
    const std::string result = write(route, file, big);
    EXPECT_NE(result, "ok") << route.name;
    EXPECT_TRUE(traced("the mod's disk quota of")) << route.name << ": " << result;
    EXPECT_TRUE(traced("mods/playtest/scripts/")) << route.name << ": " << result;
    // Opening with "w" normally empties a file at once. The old text has to survive the refusal,
    // so a route may not truncate the file before it knows that the new content fits.
    EXPECT_EQ(read(file), "before") << route.name;
  }
  // Script saves count too: the save is not written.
  traces.clear();
  // Uses the Lua attempt function with a body of its own: p is not needed, and x carries the 200
  // bytes into the save. The returned text is ignored because the traced line and the absent file
  // are what count.
  call(*lua_, "attempt",
       {Dynamic(""), Dynamic(big),
        Dynamic("initSaveData('hoard') setDataFromSave('hoard', 'k', x) flushSaveData('hoard')")});
  EXPECT_TRUE(traced("the mod's disk quota of")) << (traces.empty() ? "" : traces.back());
  EXPECT_FALSE(fs::exists(saveRoot_ / flixel::util::FlxSave::kScriptFolder / "hoard.json"));
  // What fits is still written.
  EXPECT_EQ(write(kWriteRoutes[0], gameFolder() / "mods/playtest/small.txt", "small"), "ok");
}

}  // namespace
}  // namespace vortalua::testing
