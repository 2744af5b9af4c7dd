/*
 * Runs small Lua scripts against a loaded play state and checks what they return. Each test
 * gathers its results in one Lua table, which arrives as an array counted from 0, so the numbers
 * in the expectations follow the order of the script's return list. Some checks go past the
 * returned values and look at the game's own objects or at the traces.
 */
#include "vortalua/LayoutFunctions.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using runtime::Dynamic;

// Starts each test in a loaded song, since the scripts need a play state to act on.
class Layout : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it must be tested here before
    // loading the song.
    if (IsSkipped()) return;
    play("tiny");
  }
};

TEST_F(Layout, PlaceOrderAndQueryObjects) {
  auto s = run("layout", R"(
    luaDebugMode = true
    function onCreate()
      makeLuaSprite('box', nil, 0, 0)
      makeGraphic('box', 10, 20, 'FF0000')
    end
    function go()
      setObjectOrder('box', 0)
      local order = getObjectOrder('box')
      setObjectOrder('box', 100000)
      local last = getObjectOrder('box')
      screenCenter('box', ' X ')
      return {order, last, getObjectOrder('strumLineNotes.members[0]'), getObjectOrder('nothing'),
              setObjectCamera('box', 'HUD'), setBlendMode('box', ' ADD '), setObjectCamera('nothing'),
              getPixelColor('box', 1, 1), getPixelColor('box', 10, 0), getPixelColor('nothing', 0, 0),
              getMidpointX('box'), getMidpointX('nothing')}
    end
    function badGroup() local ok, e = pcall(updateHitboxFromGroup, 'strumLineNotes', 99) return e end
  )");
  auto r = held<runtime::ArrayBase>(call(*s, "go"));
  ASSERT_TRUE(r);
  auto* p = playState();
  EXPECT_EQ(r->at(0).toInt(), 0);
  // The position 100000 was clamped, which leaves the box as the last member.
  EXPECT_EQ(r->at(1).toInt(), p->length() - 1);
  // The strum note exists but lies inside its own group, not directly in the play state.
  EXPECT_EQ(r->at(2).toInt(), -1);
  EXPECT_EQ(r->at(3).toInt(), -1);
  EXPECT_TRUE(traced("getObjectOrder: Object nothing doesn't exist!"));
  EXPECT_EQ(r->at(4), Dynamic(true));
  EXPECT_EQ(r->at(5), Dynamic(true));
  EXPECT_EQ(r->at(6), Dynamic(false));
  EXPECT_EQ(static_cast<uint32_t>(r->at(7).toInt()), 0xFFFF0000u);
  // Column 10 is one past the last column of a picture 10 wide.
  EXPECT_EQ(static_cast<uint32_t>(r->at(8).toInt()), 0xFF000000u);
  EXPECT_EQ(r->at(9).toInt(), -16777216);
  // Centring puts x at 635, and half the width of 10 brings the midpoint to 640.
  EXPECT_EQ(r->at(10).toFloat(), (1280 - 10) * 0.5 + 5);
  EXPECT_EQ(r->at(11).toFloat(), 0);
  auto box = held<flixel::FlxSprite>(p->modchartSprites->get(Dynamic("box")));
  EXPECT_EQ(box->blend, openfl::display::BlendMode::ADD);
  EXPECT_EQ(box->getCameras()->at(0).asObject(), p->camHUD.get());
  // Index 99 is out of range, and the thrown error reaches the script as the message pcall
  // returns.
  EXPECT_NE(call(*s, "badGroup").toString().find("CALLBACK ERROR! "), std::string::npos);
}

TEST_F(Layout, CharactersCamerasAndColours) {
  auto s = run("chars", R"(
    function go()
      setCharacterX('bf', 123)
      local opp = getCharacterX('Opponent')
      local target = cameraSetTarget('Dad')
      cameraFlash('hud', '0xFF00FF00', 0.5)
      return {getCharacterX('boyfriend'), opp == getProperty('dadGroup.x'), target,
              getColorFromHex('FF0000'), getColorFromHex('#FF0000') == nil, FlxColor('0x80FF0000'),
              getColorFromName('nocolour') == nil, mouseClicked(), mousePressed('Right')}
    end
  )");
  auto r = held<runtime::ArrayBase>(call(*s, "go"));
  ASSERT_TRUE(r);
  // Set through 'bf' and read through 'boyfriend', so both names must reach the same character.
  EXPECT_EQ(r->at(0).toFloat(), 123);
  EXPECT_EQ(r->at(1), Dynamic(true));
  EXPECT_EQ(r->at(2), Dynamic(false));
  EXPECT_EQ(static_cast<uint32_t>(r->at(3).toInt()), 0xFFFF0000u);
  // The comparison with nil is made in the script, so true here means the form with # was refused.
  EXPECT_EQ(r->at(4), Dynamic(true));
  // Eight digits carry their own alpha, while the six digits above were made opaque.
  EXPECT_EQ(static_cast<uint32_t>(r->at(5).toInt()), 0x80FF0000u);
  EXPECT_EQ(r->at(6), Dynamic(true));
  EXPECT_EQ(r->at(7), Dynamic(false));
}

TEST_F(Layout, TaggedSoundsFreeTheirTagBeforeTheirHook) {
  auto s = run("sounds", R"(
    heard = {}
    function go()
      playSound('missnote1', 0.5, 'a.b')
      playSound('missnote1', 0.5, 'x')
      stopSound('x')
      return {luaSoundExists('ab'), luaSoundExists('a.b'), luaSoundExists('x'), getSoundVolume('ab'),
              getSoundVolume('nothing'), getSoundTime('')}
    end
    function onSoundFinished(tag) heard[#heard + 1] = tag .. ':' .. tostring(luaSoundExists(tag)) end
    function result() return table.concat(heard, ';') end
  )");
  auto r = held<runtime::ArrayBase>(call(*s, "go"));
  ASSERT_TRUE(r);
  // The dot is dropped when the tag is stored, so 'a.b' is found as 'ab' and not under its
  // original spelling.
  EXPECT_EQ(r->at(0), Dynamic(true));
  EXPECT_EQ(r->at(1), Dynamic(false));
  // A one-character tag cannot be stopped by tag.
  EXPECT_EQ(r->at(2), Dynamic(true));
  EXPECT_EQ(r->at(3).toFloat(), 0.5);
  EXPECT_EQ(r->at(4).toFloat(), 0);
  EXPECT_EQ(r->at(5).toFloat(), 0);
  // Lets the game run long enough for the sound to end and its hook to fire.
  frames(120);
  // The hook writes the tag and whether it still exists; false shows the tag was released first. A
  // substring search allows for entries from other sounds.
  EXPECT_NE(call(*s, "result").toString().find("ab:false"), std::string::npos) << call(*s, "result").toString();
}

}  // namespace
}  // namespace vortalua::testing
