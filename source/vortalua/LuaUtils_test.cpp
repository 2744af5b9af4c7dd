#include "vortalua/LuaUtils.h"

#include "flixel/FlxCamera.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using flixel::tweens::FlxEase;
using flixel::tweens::FlxTween;
using runtime::Dynamic;

TEST(LuaNameTables, EasesTypesBlendsAndTypeNames) {
  struct Ease {
    const char* name;
    flixel::tweens::EaseFunction ease;
  };
  for (const Ease& c : {Ease{"SmoothStepOut", FlxEase::smoothStepOut}, Ease{"  quadout ", FlxEase::quadOut},
                        Ease{"smoothstepinout", FlxEase::smoothStepInOut}, Ease{"quad-out", FlxEase::linear},
                        Ease{"", FlxEase::linear}, Ease{"linear", FlxEase::linear}})
    EXPECT_EQ(LuaUtils::getTweenEaseByString(c.name), c.ease) << c.name;
  EXPECT_EQ(LuaUtils::getTweenTypeByString("Looping"), FlxTween::LOOPING);
  EXPECT_EQ(LuaUtils::getTweenTypeByString("loop"), FlxTween::LOOPING);
  EXPECT_EQ(LuaUtils::getTweenTypeByString("oneshot"), FlxTween::ONESHOT);
  EXPECT_EQ(LuaUtils::getTweenTypeByString("backward"), FlxTween::BACKWARD);
  EXPECT_EQ(LuaUtils::blendModeFromString(" Multiply "), openfl::display::BlendMode::MULTIPLY);
  EXPECT_EQ(LuaUtils::blendModeFromString("normal"), openfl::display::BlendMode::NORMAL);
  EXPECT_EQ(LuaUtils::typeToString(-1), "nil");
  EXPECT_EQ(LuaUtils::typeToString(2), "unknown");
  EXPECT_EQ(LuaUtils::typeToString(5), "table");
}

class ObjectPaths : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    if (IsSkipped()) return;
    play("tiny");
  }
};

TEST_F(ObjectPaths, NamesReachTheGameThroughTagsVariablesAndBrackets) {
  auto* p = playState();
  EXPECT_EQ(LuaUtils::getObjectDirectly("game").asObject(), p);
  EXPECT_EQ(LuaUtils::getObjectDirectly("this").asObject(), p);
  EXPECT_NE(LuaUtils::getObjectDirectly("Game").asObject(), p);
  EXPECT_EQ(LuaUtils::getProperty("boyfriend.x").toFloat(), p->boyfriend->x);
  EXPECT_EQ(LuaUtils::getProperty("game.camHUD.zoom").toFloat(), p->camHUD->getZoom());
  EXPECT_EQ(LuaUtils::getProperty("strumLineNotes.members[5].alpha").toFloat(),
            p->strumLineNotes->member(5)->getAlpha());
  EXPECT_TRUE(LuaUtils::getProperty("strumLineNotes.members[1000]").isNull());
  // A stored variable is looked at before the members at every step.
  p->variables->set(Dynamic("alpha"), Dynamic(0.5));
  EXPECT_EQ(LuaUtils::getProperty("dad.alpha").toFloat(), 0.5);
  LuaUtils::setProperty("dad.alpha", Dynamic(0.25));
  EXPECT_EQ(p->variables->get(Dynamic("alpha")).toFloat(), 0.25);
  EXPECT_NE(p->dad->getAlpha(), 0.25);
  p->variables->remove(Dynamic("alpha"));
  // Stored lists are indexed; a write past the end grows them with nulls.
  auto list = runtime::make<runtime::Array>(std::vector<Dynamic>{1, 2, 3});
  p->variables->set(Dynamic("myList"), Dynamic(list));
  EXPECT_EQ(LuaUtils::getProperty("myList[1]").toInt(), 2);
  LuaUtils::setProperty("myList[5]", Dynamic(9));
  EXPECT_EQ(list->length(), 6);
  EXPECT_TRUE(list->at(3).isNull());
  EXPECT_THROW(LuaUtils::setProperty("myList[-1]", Dynamic(1)), runtime::ScriptError);
  // A huge index is refused instead of allocating gigabytes.
  EXPECT_THROW(LuaUtils::setProperty("myList[1000000000]", Dynamic(1)), runtime::ScriptError);
  p->variables->set(Dynamic("myList"), Dynamic());
  EXPECT_THROW(LuaUtils::getProperty("myList[0]"), runtime::ScriptError);
  EXPECT_THROW(LuaUtils::setProperty("boyfriend.noSuchField", Dynamic(1)), runtime::ScriptError);
}

// A script's setProperty through a path that names nothing writes nothing and answers
// true; the hook goes on. A stored variable of the last name is still replaced.
TEST_F(ObjectPaths, SetPropertyThroughNothingIsSilent) {
  auto* p = playState();
  p->variables->set(Dynamic("kept"), Dynamic(1));
  auto lua = run("quiet", R"(
    function onTry()
      local a = setProperty('nothing.here.x', 5)
      local b = setProperty('noSuchTag.kept', 7)
      return tostring(a) .. ',' .. tostring(b) .. ',after'
    end
  )");
  EXPECT_EQ(call(*lua, "onTry", {}).toString(), "true,true,after");
  EXPECT_EQ(p->variables->get(Dynamic("kept")).toInt(), 7);
  EXPECT_FALSE(traced("CALLBACK ERROR!"));
  // An index into nothing is still an error of the call.
  EXPECT_THROW(LuaUtils::setProperty("nothing.list[0]", Dynamic(1)), runtime::ScriptError);
}

// The objects the song's own code uses every frame can be replaced by a script but
// never emptied: each null write is an error of the call, and the song plays on.
TEST_F(ObjectPaths, TheSongsOwnObjectsAreNeverEmptied) {
  auto* p = playState();
  auto lua = run("emptier", R"(
    function onTry(name)
      local ok, err = pcall(setProperty, name, nil)
      return tostring(ok) .. ': ' .. tostring(err)
    end
  )");
  for (const char* name : {"boyfriend", "dad", "camFollow", "camHUD", "notes", "playerStrums", "opponentStrums",
                           "grpNoteSplashes", "healthBar", "timeBar", "timeTxt", "scoreTxt", "iconP1", "iconP2",
                           "inst", "vocals", "ratingsData", "singAnimations", "hscriptArray", "luaArray",
                           "modchartTimers", "modchartTweens", "keysArray", "keysPressed", "strumsBlocked",
                           "lastScore"}) {
    const std::string said = call(*lua, "onTry", {Dynamic(name)}).toString();
    EXPECT_NE(said.find(std::string("Cannot write Null into ") + name), std::string::npos) << said;
    EXPECT_FALSE(p->getField(name).isNull()) << name;
  }
  // Another object of the class is still taken.
  auto other = runtime::make<flixel::FlxObject>();
  LuaUtils::setProperty("camFollow", Dynamic(other));
  EXPECT_EQ(p->camFollow.get(), other.get());
  const double before = position();
  frames(240);
  ASSERT_EQ(playState(), p);
  EXPECT_GT(position(), before);
}

// The settings are read by every screen; a script may swap them, not empty them.
TEST_F(ObjectPaths, TheSettingsAreNeverEmptied) {
  auto lua = run("settingsEmptier", R"(
    function onTry(name)
      local ok, err = pcall(setPropertyFromClass, 'backend.ClientPrefs', name, nil)
      return tostring(ok) .. ': ' .. tostring(err)
    end
  )");
  for (const char* name : {"data", "defaultData"}) {
    const std::string said = call(*lua, "onTry", {Dynamic(name)}).toString();
    const bool refused = said.find(std::string("Cannot write Null into ") + name) != std::string::npos ||
                         traced(std::string("Cannot write Null into ") + name);
    EXPECT_TRUE(refused) << said << ::testing::PrintToString(traces);
  }
  EXPECT_TRUE(backend::ClientPrefs::data);
  EXPECT_TRUE(backend::ClientPrefs::defaultData);
  auto* p = playState();
  frames(60);
  EXPECT_EQ(playState(), p);
}

TEST_F(ObjectPaths, ALowestCharacterGroupAndCameras) {
  auto* p = playState();
  EXPECT_EQ(LuaUtils::getLowestCharacterGroup(), p->gfGroup.get());
  p->remove(p->dadGroup.get(), true);
  p->insert(0, p->dadGroup.get());
  EXPECT_EQ(LuaUtils::getLowestCharacterGroup(), p->dadGroup.get());
  EXPECT_EQ(LuaUtils::cameraFromString("HUD"), p->camHUD.get());
  EXPECT_EQ(LuaUtils::cameraFromString(" hud"), p->camGame.get());
  EXPECT_EQ(LuaUtils::cameraFromString("other"), p->camOther.get());
}

// Past the end of an engine group there is simply nothing; a plain list reports it.
TEST_F(ObjectPaths, GroupReadsPastTheEnd) {
  auto lua = run("groups", R"(
    luaDebugMode = true
    function onTry()
      local a = getPropertyFromGroup('strumLineNotes', 999, 'alpha')
      local b = getPropertyFromGroup('strumLineNotes', 0, 'alpha')
      return tostring(a) .. ',' .. type(b)
    end
    function onList()
      local v = getPropertyFromGroup('luaArray', 999, 'scriptName')
      return tostring(v)
    end
  )");
  EXPECT_EQ(call(*lua, "onTry").toString(), "nil,number");
  EXPECT_FALSE(traced("doesn't exist"));
  EXPECT_EQ(call(*lua, "onList").toString(), "nil") << ::testing::PrintToString(traces);
  EXPECT_TRUE(traced("getPropertyFromGroup: Object #999 from group: luaArray doesn't exist!"));
}

// Script lists written into the game's typed lists: converted item by item, into the
// list the game already holds; an item of the wrong kind refuses the whole write with
// its line and the list keeps what it held. From Lua tables and from .hx arrays alike.
TEST_F(ObjectPaths, ScriptListsFillTheGamesTypedLists) {
  auto* p = playState();
  auto lua = run("lists", R"(
    function viaLua(owner, name, value)
      local ok, err
      value = loadstring('return ' .. value)()
      if owner == 'class' then
        ok, err = pcall(setPropertyFromClass, 'states.PlayState', name, value)
      else
        ok, err = pcall(setProperty, name, value)
      end
      return ok and 'ok' or tostring(err)
    end
  )");
  // Interpreted code runs once per Lua script: each statement gets a script of its own.
  int made = 0;
  auto viaHx = [&](const std::string& code) {
    auto hx = run("hx" + std::to_string(++made), "function go() return runHaxeCode([==[import states.PlayState;\n"
                                                      "try { " + code + "; } catch (e:Dynamic) { return Std.string(e); }\n"
                                                      "'ok';]==]) end");
    return call(*hx, "go").toString();
  };
  states::PlayState::storyPlaylist->items = {"before"};
  auto* playlist = states::PlayState::storyPlaylist.get();
  auto* sing = p->singAnimations.get();
  auto* pressed = p->keysPressed.get();
  auto* blocked = p->strumsBlocked.get();
  auto* scores = p->lastScore.get();
  pressed->items.clear();
  blocked->items.clear();
  scores->items.clear();
  struct Case {
    const char* owner;  // Lua: "class" (states.PlayState) or "game"; "hx": the value is a statement
    const char* field;
    const char* value;  // a Lua expression, or the .hx statement
    const char* says;   // "ok" or a part of the refusal
    const char* after;  // the playlist, the sing animations, the keys, the blocked strums, the scores
  };
  const std::string sing4 = "singLEFT,singDOWN,singUP,singRIGHT";
  const Case cases[] = {
      {"class", "storyPlaylist", "{'dovrin', 'briarwood'}", "ok", "dovrin,briarwood|S|||0"},
      {"hx", "", "PlayState.storyPlaylist = ['lanternwick']", "ok", "lanternwick|S|||0"},
      {"hx", "", "PlayState.storyPlaylist = []", "ok", "|S|||0"},
      {"game", "singAnimations", "{'a', 'b', 'c', 'd'}", "ok", "|a,b,c,d|||0"},
      {"hx", "", "game.singAnimations = ['singLEFT', 'singDOWN', 'singUP', 'singRIGHT']", "ok", "|S|||0"},
      // Numbers and Bools become text in a list of text, as they do as arguments.
      {"class", "storyPlaylist", "{1, true}", "ok", "1,true|S|||0"},
      {"game", "keysPressed", "{2, 3.7}", "ok", "1,true|S|2,3||0"},
      {"hx", "", "game.strumsBlocked = [true, false, true]", "ok", "1,true|S|2,3|true,false,true|0"},
      {"hx", "", "game.lastScore = [new flixel.FlxSprite(), new flixel.FlxSprite()]", "ok",
       "1,true|S|2,3|true,false,true|2"},
      // A typed list of the game is taken as a list of its items too.
      {"hx", "", "game.keysPressed = game.strumsBlocked.map(function(b) return b ? 7 : 8)", "ok",
       "1,true|S|7,8,7|true,false,true|2"},
      // Items of the wrong kind: nothing is written.
      {"hx", "", "PlayState.storyPlaylist = ['x', new flixel.FlxSprite()]",
       "Cannot write Array into storyPlaylist: not a list of String (one item is flixel.FlxSprite)",
       "1,true|S|7,8,7|true,false,true|2"},
      {"game", "keysPressed", "{1, 'two'}", "Cannot write Array into keysPressed: not a list of Int (one item is String)",
       "1,true|S|7,8,7|true,false,true|2"},
      {"game", "strumsBlocked", "{true, 1}", "Cannot write Array into strumsBlocked: not a list of Bool",
       "1,true|S|7,8,7|true,false,true|2"},
      {"hx", "", "game.lastScore = ['text']", "Cannot write Array into lastScore: not a list of flixel.FlxSprite",
       "1,true|S|7,8,7|true,false,true|2"},
      {"hx", "", "game.singAnimations = [[1], [2]]", "not a list of String (one item is Array)",
       "1,true|S|7,8,7|true,false,true|2"},
      // What is no list stays refused, and the list the game needs is never taken away.
      {"hx", "", "game.singAnimations = 'singLEFT'", "Cannot write \"singLEFT\" into singAnimations",
       "1,true|S|7,8,7|true,false,true|2"},
      {"game", "singAnimations", "nil", "Cannot write Null into singAnimations", "1,true|S|7,8,7|true,false,true|2"},
      {"class", "storyPlaylist", "nil", "Cannot write Null into storyPlaylist", "1,true|S|7,8,7|true,false,true|2"},
      // An empty Lua table is the empty list.
      {"class", "storyPlaylist", "{}", "ok", "|S|7,8,7|true,false,true|2"},
  };
  for (const Case& c : cases) {
    const bool hx = std::string(c.owner) == "hx";
    const std::string said = hx ? viaHx(c.value)
                                : call(*lua, "viaLua", {Dynamic(c.owner), Dynamic(c.field), Dynamic(c.value)}).toString();
    EXPECT_NE(said.find(c.says), std::string::npos) << c.value << ": " << said;
    // The game's lists are the same objects, holding what was written.
    ASSERT_EQ(states::PlayState::storyPlaylist.get(), playlist) << c.value;
    ASSERT_EQ(p->singAnimations.get(), sing) << c.value;
    ASSERT_EQ(p->keysPressed.get(), pressed) << c.value;
    ASSERT_EQ(p->strumsBlocked.get(), blocked) << c.value;
    ASSERT_EQ(p->lastScore.get(), scores) << c.value;
    std::string after = playlist->join(",") + "|" + sing->join(",") + "|" + pressed->join(",") + "|" +
                        blocked->join(",") + "|" + std::to_string(scores->length());
    if (const size_t at = after.find(sing4); at != std::string::npos) after.replace(at, sing4.size(), "S");
    EXPECT_EQ(after, c.after) << c.value;
  }
  // The song plays on through hits, misses and the opponent's notes with short lists
  // written: no sing animations, one key.
  states::PlayState::storyPlaylist->items.clear();
  EXPECT_EQ(call(*lua, "viaLua", {Dynamic("game"), Dynamic("singAnimations"), Dynamic("{}")}).toString(), "ok");
  EXPECT_EQ(call(*lua, "viaLua", {Dynamic("game"), Dynamic("keysArray"), Dynamic("{'note_left'}")}).toString(), "ok");
  tapAt(500, 0);
  until(4500);
  ASSERT_EQ(playState(), p);
  EXPECT_GE(position(), 4500);
  EXPECT_GT(p->songMisses, 0);
}

// Interpreted scripts reach the same holder by name.
TEST_F(ObjectPaths, InterpretedScriptsImportTheHolderByName) {
  auto lua = run("hx", R"(
    luaDebugMode = true
    function onTry()
      return runHaxeCode([[
        import vortalua.LuaUtils;
        [LuaUtils.getTweenTypeByString("loop"), LuaUtils.getObjectDirectly("game") == game,
         LuaUtils.blendModeFromString(" Multiply "), LuaUtils.getVarInArray(game, "boyfriend") == game.boyfriend].join(",");
      ]])
    end
  )");
  EXPECT_EQ(call(*lua, "onTry").toString(), std::to_string(FlxTween::LOOPING) + ",true,multiply,true")
      << ::testing::PrintToString(traces);
}

// The instance test over a list of classes and the tween options record are reached by
// name too; the record makes a tween of the options it read.
TEST_F(ObjectPaths, InterpretedScriptsTestTypesAndReadTweenOptions) {
  auto lua = run("hxTypes", R"(
    luaDebugMode = true
    function onTry()
      return runHaxeCode([[
        import vortalua.LuaUtils;
        import flixel.FlxSprite;
        import flixel.FlxState;
        import flixel.text.FlxText;
        import flixel.tweens.FlxTween;
        import flixel.tweens.FlxEase;
        import Reflect;
        var s = new FlxSprite();
        var done = function(t) {};
        var o = LuaUtils.getLuaTween({type: ' PingPong ', ease: 'quadOut', startDelay: 0.5, loopDelay: 2, onComplete: done});
        var plain = LuaUtils.getLuaTween({});
        var tween = FlxTween.tween(s, {x: 100}, 1, o);
        [Reflect.isFunction(Reflect.field(LuaUtils, "isOfTypes")), Reflect.isFunction(Reflect.field(LuaUtils, "getLuaTween")),
         LuaUtils.isOfTypes(s, [FlxText, FlxSprite]), LuaUtils.isOfTypes(s, []), LuaUtils.isOfTypes(s, [FlxText]),
         LuaUtils.isOfTypes(game, [FlxState]), LuaUtils.isOfTypes(null, [FlxSprite]), LuaUtils.isOfTypes('text', [String]),
         o.type == FlxTween.PINGPONG, o.ease == FlxEase.quadOut, o.startDelay, o.loopDelay, o.onComplete == done,
         o.onStart == null, plain.type == FlxTween.ONESHOT, plain.ease == FlxEase.linear,
         tween.type == FlxTween.PINGPONG, tween.startDelay, tween.loopDelay, tween.onComplete == done].join(",");
      ]])
    end
  )");
  EXPECT_EQ(call(*lua, "onTry").toString(),
            "true,true,true,false,false,true,false,true,true,true,0.5,2,true,true,true,true,true,0.5,2,true")
      << ::testing::PrintToString(traces);
}

}  // namespace
}  // namespace vortalua::testing
