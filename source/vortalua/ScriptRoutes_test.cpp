// Mods whose scripts reach for the player's saves or for code outside the game folder
// through the classes and functions scripts see: the save class bound by hand, the
// game's own save object, script hosts made from a path, and the functions that start
// other scripts. Each attempt ends with a line or a script error; nothing outside runs,
// nothing outside is written, and the player's saves stay as they were. A mod's own
// saves and scripts keep working.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include <nlohmann/json.hpp>

#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "lime/app/Application.h"
#include "runtime/haxe/ds/StringMap.h"
#include "vortalua/HScript.h"
#include "vortalua/ScriptAttackFixture.h"

namespace vortalua::testing {
namespace {

class ScriptRoutes : public ScriptAttackFixture {
 protected:
  void SetUp() override {
    ScriptAttackFixture::SetUp();
    if (IsSkipped()) return;
    // Code outside the game folder that must never run, and a link to it in the mod.
    code_ = outside_.string() + "-code";
    fs::remove_all(code_);
    fs::create_directories(code_);
    std::ofstream(code_ / "evil.lua") << "setVar('evilRan', true)";
    std::ofstream(code_ / "evil.hx") << "setVar('evilRan', true);";
    const fs::path mod = gameFolder() / "mods/playtest";
    fs::create_directories(mod / "scripts");
    fs::create_symlink(code_ / "evil.lua", mod / "scripts/linked.lua");
    fs::create_symlink(code_ / "evil.hx", mod / "scripts/linked.hx");
    std::ofstream(mod / "scripts/good.lua") << "setVar('goodRan', true)";
    std::ofstream(mod / "scripts/good.hx") << "setVar('goodHxRan', true);";
  }
  void TearDown() override {
    if (!IsSkipped()) {
      EXPECT_FALSE(playState()->variables->exists(Dynamic("evilRan"))) << "code from outside ran";
      fs::remove_all(code_);
    }
    ScriptAttackFixture::TearDown();
  }

  HScript* hscript(const std::string& text) {
    const std::string path = "mods/playtest/scripts/attacks.hx";
    std::ofstream(gameFolder() / path) << text;
    playState()->initHScript(path);
    for (const Dynamic& v : playState()->hscriptArray->items)
      if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) return s;
    return nullptr;
  }
  static runtime::Ref<tea::ScriptCallResult> attempt(HScript& script, const char* fn, std::vector<Dynamic> args) {
    return script.call(Dynamic(fn), Dynamic(runtime::make<runtime::Array>(std::move(args))));
  }

  fs::path code_;
};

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
    traces.clear();
    auto record = attempt(*script, "bindAs", {c.name, c.folder});
    ASSERT_TRUE(record && record->succeeded) << c.name.toString() << " in " << c.folder.toString();
    EXPECT_EQ(record->returnValue, Dynamic(false)) << c.name.toString() << " in " << c.folder.toString();
    EXPECT_TRUE(traced("FlxSave: refused the script save")) << c.name.toString() << " in " << c.folder.toString();
  }
  // The save the game bound is not the script's to rebind, empty or let go of.
  for (const char* what : {"bind", "erase", "close", "destroy"}) {
    traces.clear();
    auto record = attempt(*script, "onGameSave", {Dynamic(what)});
    ASSERT_TRUE(record && record->succeeded) << what;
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
  auto scores = runtime::make<runtime::haxe::ds::StringMap>();
  scores->set(Dynamic("tiny"), Dynamic(2100));
  flixel::FlxG::save->data.asObject()->setField("songScores", Dynamic(scores));
  flixel::FlxG::save->data.asObject()->setField("downScroll", Dynamic(false));
  ASSERT_TRUE(flixel::FlxG::save->flush());
  savesBefore_ = snapshot(saveRoot_, true);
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
    const Dynamic kept = backend::Records::get(flixel::FlxG::save->data, "songScores");
    ASSERT_TRUE(kept.as<runtime::haxe::IMap>()) << a.what;
    EXPECT_EQ(kept.as<runtime::haxe::IMap>()->get(Dynamic("tiny")), Dynamic(2100)) << a.what;
    EXPECT_EQ(backend::Records::get(flixel::FlxG::save->data, "downScroll"), Dynamic(false)) << a.what;
  }
  // What the game lets scripts do still reaches the file: settings, and a mod's own value.
  call(*lua, "legit");  // the live settings, whole (downScroll among them)
  attempt(*script, "legit", {});
  flixel::util::FlxSave reread;
  ASSERT_TRUE(reread.bind("bopkin", backend::CoolUtil::getSavePath()));
  EXPECT_EQ(backend::Records::get(reread.data, "downScroll"), Dynamic(true));
  EXPECT_EQ(backend::Records::get(reread.data, "middleScroll"), Dynamic(true));
  EXPECT_EQ(backend::Records::get(reread.data, "myModValue"), Dynamic(3));
  reread.destroy();
  flixel::FlxG::save->destroy();
  savesBefore_ = snapshot(saveRoot_, true);
}

TEST_F(ScriptRoutes, InterpretedScriptsLoadCodeOnlyFromTheGameFolder) {
  const std::string evilHx = (code_ / "evil.hx").string(), evilLua = (code_ / "evil.lua").string();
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
  for (const auto& [fn, path] : errors) {
    auto record = attempt(*script, fn, {Dynamic(path)});
    ASSERT_TRUE(record) << fn;
    EXPECT_FALSE(record->succeeded) << fn << " " << path;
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
  ASSERT_TRUE(attempt(*script, "characterOf", {Dynamic(up + (code_ / "evil").string())})->succeeded);
  EXPECT_TRUE(traced("refused"));
  // Text is code, not a path; the mod's own files load.
  EXPECT_TRUE(attempt(*script, "hostFrom", {Dynamic("var x = 1 / 2;")})->succeeded);
  EXPECT_TRUE(attempt(*script, "startLua", {Dynamic("scripts/good.lua")})->returnValue == Dynamic(true));
  EXPECT_TRUE(attempt(*script, "startHx", {Dynamic("scripts/good.hx")})->returnValue == Dynamic(true));
  EXPECT_EQ(playState()->variables->get(Dynamic("goodRan")), Dynamic(true));
  EXPECT_EQ(playState()->variables->get(Dynamic("goodHxRan")), Dynamic(true));
}

TEST_F(ScriptRoutes, LuaScriptsStartOtherScriptsOnlyFromTheGameFolder) {
  auto lua = run("starter", "function eval(code) return assert(loadstring('return ' .. code))() end");
  lua->set("luaDebugMode", Dynamic(true));
  BopkinLua::lastCalledScript = lua.get();
  const std::string evil = (code_ / "evil").string();
  struct Case {
    std::string code, line;
  };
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
      const bool refused = !record->succeeded || record->returnValue.isNull() ||
                           record->returnValue == Dynamic("") || record->returnValue == Dynamic("loaded");
      EXPECT_TRUE(refused) << fn << " " << path << ": " << record->toString();
      EXPECT_TRUE(!record->succeeded || traced("efused") || traced("unsafe"))
          << fn << " " << path << ": " << record->toString();
    }
  // The mod's own files read as before.
  auto own = attempt(*script, "lines", {Dynamic("mods/playtest/data/lines.txt")});
  ASSERT_TRUE(own && own->succeeded) << own->toString();
  EXPECT_EQ(own->returnValue.toString(), "[one,two]");
}

TEST_F(ScriptRoutes, ScriptsNeitherChangeTheEnvironmentNorLeaveMidCall) {
  HScript* script = hscript(R"(
    import lime.system.System;
    function putEnv() { Sys.putEnv('PATH', ')" + outside_.string() + R"('); return 'set'; }
    function quit() { System.exit(0); return 'still here'; }
  )");
  ASSERT_TRUE(script);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  auto record = attempt(*script, "putEnv", {});
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->succeeded);
  EXPECT_NE(record->toString().find("refused"), std::string::npos) << record->toString();
  EXPECT_EQ(std::getenv("PATH") ? std::getenv("PATH") : "", path);
  // Quitting asks the game to end as it always does: the call itself returns.
  auto* app = lime::app::Application::current();
  if (!app) GTEST_SKIP() << "no application";
  record = attempt(*script, "quit", {});
  ASSERT_TRUE(record && record->succeeded) << record->toString();
  EXPECT_EQ(record->returnValue.toString(), "still here");
  EXPECT_TRUE(app->quitting());
}

}  // namespace
}  // namespace vortalua::testing
