/*
 * Calls the retired functions from a Lua script and checks both the result the script sees and the
 * trace it leaves. The fixture starts a song and loads a script with an eval helper, so a case is
 * a line of Lua whose answer comes back as a value. Tests clear the collected traces before the
 * calls they examine.
 */
#include "vortalua/DeprecatedFunctions.h"

#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

class Deprecated : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so this override has to stop
    // itself before it starts a song.
    if (IsSkipped()) return;
    play("tiny");
    // The helper puts return before the code, so a case must be an expression. onCreate makes the
    // sprite 'old' that most cases act on.
    lua = run("old", R"(
      function eval(code) return assert(loadstring('return ' .. code))() end
      function onCreate() makeLuaSprite('old', nil, 10, 20) end
    )");
    lua->set("luaDebugMode", Dynamic(true));
  }
  Dynamic eval(const std::string& code) { return call(*lua, "eval", {Dynamic(code)}); }
  flixel::FlxSprite* sprite() { return playState()->modchartSprites->get(Dynamic("old")).as<flixel::FlxSprite>(); }
  runtime::Ref<BopkinLua> lua;
};

TEST_F(Deprecated, OldNamesWarnAndStillDoTheirWork) {
  struct Case {
    const char* code;
    const char* result;
    const char* warning;
  };
  // The cases run in order on one sprite: scaleLuaSprite has to precede the read of scale.x that
  // expects 2, and the state they leave behind is what the checks after the loop examine.
  const Case cases[] = {
      {"luaSpriteMakeGraphic('old', 40, 30, 'FF0000') == nil", "true",
       "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead"},
      {"scaleLuaSprite('old', 2, 3)", "true", "scaleLuaSprite is deprecated! Use scaleObject instead"},
      {"getPropertyLuaSprite('old', 'scale.x')", "2", "getPropertyLuaSprite is deprecated! Use getProperty instead"},
      {"setPropertyLuaSprite('old', 'alpha', 0.25)", "true",
       "setPropertyLuaSprite is deprecated! Use setProperty instead"},
      {"setPropertyLuaSprite('old', 'nothing.here.x', 1)", "true", "setPropertyLuaSprite is deprecated!"},
      {"setLuaSpriteScrollFactor('old', 0.5, 0)", "true",
       "setLuaSpriteScrollFactor is deprecated! Use setScrollFactor instead"},
      {"setLuaSpriteCamera('old', 'HUD')", "true", "setLuaSpriteCamera is deprecated! Use setObjectCamera instead"},
      {"objectPlayAnimation('nothing', 'idle')", "false", "objectPlayAnimation is deprecated! Use playAnim instead"},
      {"characterPlayAnim('GF', 'no such animation') == nil", "true",
       "characterPlayAnim is deprecated! Use playAnim instead"},
      {"addAnimationByIndicesLoop('nothing', 'a', 'b', '0,1')", "false",
       "addAnimationByIndicesLoop is deprecated! Use addAnimationByIndices instead"},
  };
  for (const Case& c : cases) {
    traces.clear();
    EXPECT_EQ(eval("tostring(" + std::string(c.code) + ")").toString(), c.result) << c.code;
    EXPECT_TRUE(traced(c.warning)) << c.code;
  }
  flixel::FlxSprite* s = sprite();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->frameWidth, 40);
  EXPECT_EQ(s->scale->x, 2);
  EXPECT_EQ(s->getWidth(), 80);
  EXPECT_DOUBLE_EQ(s->getAlpha(), 0.25);
  EXPECT_EQ(s->scrollFactor->x, 0.5);
  EXPECT_EQ(s->getCameras()->at(0).asObject(), playState()->camHUD.get());
}

TEST_F(Deprecated, WithoutDeprecationWarningsOnlyTheMissingSpriteMessagesShow) {
  lua->set("luaDeprecatedWarnings", Dynamic(false));
  traces.clear();
  EXPECT_EQ(eval("setLuaSpriteCamera('missing')"), Dynamic(false));
  EXPECT_EQ(eval("setPropertyLuaSprite('missing', 'x', 1)"), Dynamic(false));
  // This function returns false for a missing sprite without a message of its own.
  EXPECT_EQ(eval("setLuaSpriteScrollFactor('missing', 1, 1)"), Dynamic(false));
  EXPECT_TRUE(traced("Lua sprite with tag: missing doesn't exist!"));
  EXPECT_TRUE(traced("setPropertyLuaSprite: Lua sprite with tag: missing doesn't exist!"));
  EXPECT_FALSE(traced("is deprecated!"));
  // Default camera: the game's.
  eval("setLuaSpriteCamera('old')");
  EXPECT_EQ(sprite()->getCameras()->at(0).asObject(), playState()->camGame.get());
}

TEST_F(Deprecated, MusicFadesReplaceEachOtherAndNoMusicIsAScriptError) {
  auto& music = flixel::FlxG::sound->music;
  if (music) {
    // Pausing first means that playing afterwards proves the fade in started the music; the volume
    // is 0 because that is the default start.
    music->pause();
    eval("musicFadeIn(2)");
    EXPECT_TRUE(music->getPlaying());
    EXPECT_EQ(music->getVolume(), 0);
    eval("musicFadeOut(1)");
    // At 60 frames a second this is 1.5 seconds, past the end of the one-second fade out. If the
    // two-second fade in were still running, the volume would be above 0.
    frames(90);
    EXPECT_NEAR(music->getVolume(), 0, 1e-9);
    EXPECT_TRUE(music->getPlaying());
  }
  // Holds a reference so the music survives while the global is empty, then goes back for later
  // tests.
  runtime::Ref<flixel::sound::FlxSound> saved = music;
  music.reset();
  traces.clear();
  eval("musicFadeOut(1)");
  EXPECT_TRUE(traced("CALLBACK ERROR!"));
  music = saved;
}

}  // namespace
}  // namespace vortalua::testing
