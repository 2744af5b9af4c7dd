/*
 * Runs small Lua scripts against a real song and checks the sprites they leave behind in the play
 * state, its draw order and a custom substate. The fixture starts the song, the scripts make their
 * sprites in onCreate, and later calls into the same script change or remove them.
 */
#include "vortalua/SpriteFunctions.h"

#include "vortalua/CustomSubstate.h"
#include "vortalua/LuaFixture.h"
#include "vortalua/ModchartSprite.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

class Sprites : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // The base set-up may skip the test; without this return the song would be started regardless.
    if (IsSkipped()) return;
    play("tiny");
  }
  // Holds a reference, so a sprite can still be examined after a script has replaced or destroyed
  // it.
  runtime::Ref<ModchartSprite> sprite(const char* tag) {
    return held<ModchartSprite>(playState()->modchartSprites->get(Dynamic(tag)));
  }
};

TEST_F(Sprites, MakeAddReplaceAndRemove) {
  auto s = run("sprites", R"(
    function onCreate()
      makeLuaSprite('bg', nil, -600, -200)
      makeGraphic('bg', 0, 100000, '0xFF00FF00')
      addLuaSprite('bg')
      makeLuaSprite('my.top', nil, 5, 6)
      addLuaSprite('mytop', true)
    end
    function remake() makeLuaSprite('bg', nil, 1, 1) end
    function exists() return {luaSpriteExists('my.top'), luaSpriteExists('mytop')} end
  )");
  auto* p = playState();
  auto bg = sprite("bg");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->x, -600);
  // Sizes are held to what a texture can be.
  EXPECT_EQ(bg->frameWidth, 1);
  EXPECT_EQ(bg->frameHeight, 8192);
  // A sprite added without the front flag sits directly behind the girlfriend group, here the
  // lowest character group.
  EXPECT_EQ(p->indexOf(bg.get()) + 1, p->indexOf(p->gfGroup.get()));
  auto top = sprite("mytop");
  ASSERT_TRUE(top);
  EXPECT_EQ(p->indexOf(top.get()), p->length() - 1);
  auto e = held<runtime::ArrayBase>(call(*s, "exists"));
  ASSERT_TRUE(e);
  // The sprite was made as 'my.top' but stored as 'mytop', so only the second name exists.
  EXPECT_EQ(e->at(0), Dynamic(false));
  EXPECT_EQ(e->at(1), Dynamic(true));
  // A new sprite under the tag ends the old one, wherever it was shown.
  call(*s, "remake");
  // The held reference still points at the first sprite, which has left the draw order and been
  // destroyed.
  EXPECT_EQ(p->indexOf(bg.get()), -1);
  EXPECT_TRUE(bg->isDestroyed());
  EXPECT_NE(sprite("bg"), bg);
}

TEST_F(Sprites, RemovingASpriteTakesItOutOfEveryContainer) {
  auto s = run("overlay", R"(
    function onCreate()
      makeLuaSprite('s', nil, 0, 0) makeGraphic('s', 4, 4) addLuaSprite('s', true)
    end
    function open() openCustomSubstate('menu') end
    function insert() return insertToCustomSubstate('s', 0) end
    function remove() removeLuaSprite('s') end
    function closeIt() return closeCustomSubstate() end
  )");
  auto spr = sprite("s");
  call(*s, "open");
  // The substate opens during a later update, so frames have to pass before it can be checked.
  frames(2);
  ASSERT_TRUE(CustomSubstate::instance);
  EXPECT_EQ(CustomSubstate::name, "menu");
  // From here the sprite is in both the play state and the substate, and a single removal must
  // clear both.
  EXPECT_EQ(call(*s, "insert"), Dynamic(true));
  call(*s, "remove");
  EXPECT_EQ(CustomSubstate::instance->indexOf(spr.get()), -1);
  EXPECT_EQ(playState()->indexOf(spr.get()), -1);
  EXPECT_EQ(call(*s, "closeIt"), Dynamic(true));
  frames(2);
  EXPECT_EQ(CustomSubstate::instance, nullptr);
  EXPECT_EQ(CustomSubstate::name, "unnamed");
  // With no custom substate open, closing reports false.
  EXPECT_EQ(call(*s, "closeIt"), Dynamic(false));
}

TEST_F(Sprites, AnimationsAndOffsets) {
  auto s = run("anims", R"(
    function onCreate()
      makeAnimatedLuaSprite('m', 'characters/bf', 0, 0)
      addOffset('m', 'idle', -20, 10)
      ok = addAnimationByPrefix('m', 'idle', 'bf idle', 24, false)
    end
    function result() return {ok, addOffset('healthBar', 'a', 1, 1), addAnimation('nothing', 'a', {0})} end
    function badPlay() local ok, e = pcall(playAnim, 'nobody', 'idle') return e end
  )");
  auto m = sprite("m");
  ASSERT_TRUE(m);
  auto r = held<runtime::ArrayBase>(call(*s, "result"));
  EXPECT_EQ(r->at(0), Dynamic(true));
  EXPECT_EQ(r->at(1), Dynamic(false));
  EXPECT_EQ(r->at(2), Dynamic(false));
  // The offset was registered before the animation, and the automatic first play applied it.
  EXPECT_EQ(m->offset->x, -20);
  EXPECT_EQ(m->offset->y, 10);
  // The null object error reaches the script as a message that pcall can return.
  EXPECT_NE(call(*s, "badPlay").toString().find("CALLBACK ERROR! "), std::string::npos);
}

}  // namespace
}  // namespace vortalua::testing
