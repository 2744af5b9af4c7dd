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
                           "modchartTimers", "modchartTweens"}) {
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

}  // namespace
}  // namespace vortalua::testing
