// The engine core reached the way mod scripts reach it: an interpreted script imports
// the classes by their dotted names and drives timers, tweens, keys, groups and saves
// through the registered members, while the test steps the game.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "hscriptBase/Interp.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "runtime/ScriptError.h"
#include "tests/support/HeadlessGame.h"

namespace {

using runtime::Dynamic;

// Gives each test a headless game and an interpreter of its own; run() calls within one test share
// that interpreter.
class ScriptAccessTest : public flixel::testing::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    startRecording();
    interp = runtime::make<hscriptBase::Interp>();
  }
  // Parses and executes the code and hands back the value of its last expression, which is why the
  // scripts below end in a bare name or array. An exception of any kind is recorded as a test
  // failure and turned into a null result, so the test body carries on and its own expectations
  // then fail too.
  Dynamic run(const std::string& code) {
    hscriptBase::Parser parser;
    try {
      auto tree = parser.parseString(code, "test");
      return interp->execute(std::make_shared<const hscriptBase::Program>(tree, tree->root()));
    } catch (...) {
      ADD_FAILURE() << "script error: " << hscriptBase::Interp::caughtValue().toString();
      return Dynamic();
    }
  }
  runtime::Ref<hscriptBase::Interp> interp;
};

TEST_F(ScriptAccessTest, TimersAndTweensStartedByAScriptRunWithTheGame) {
  Dynamic state = run(R"(
    import flixel.util.FlxTimer;
    import flixel.tweens.FlxTween;
    import flixel.tweens.FlxEase;
    import flixel.FlxObject;
    var state = {ticks: [], done: false, box: new FlxObject(0, 0, 10, 10)};
    new FlxTimer().start(0.1, function(t) { state.ticks.push(t.loopsLeft); }, 3);
    FlxTween.tween(state.box, {x: 100}, 0.5, {ease: FlxEase.quadOut, onComplete: function(tw) { state.done = true; }});
    state;
  )");
  ASSERT_TRUE(state.isObject());
  // Eight steps have to pass 0.1 s but stay short of 0.2 s, so just the first of the three ticks
  // is in. It reads 2 because loopsLeft has already been lowered when the callback runs. The 40
  // steps in all must also outlast the 0.5 s tween, so a step has to last between 0.0125 s and
  // 0.025 s for these counts to hold.
  step(8);
  EXPECT_EQ(state.get("ticks").toString(), "[2]");
  step(32);
  EXPECT_EQ(state.get("ticks").toString(), "[2,1,0]");
  EXPECT_EQ(state.get("done"), Dynamic(true));
  // The tween has to land exactly on its goal, although the last step may run past its end time.
  EXPECT_EQ(state.get("box").get("x"), Dynamic(100.0));
}

TEST_F(ScriptAccessTest, KeysAndGroupsByName) {
  // The key goes down and one step runs before the script reads it, so the script sees the press
  // in the frame where justPressed is still true.
  keyDown(SDLK_SPACE);
  step();
  Dynamic got = run(R"(
    import flixel.FlxG;
    import flixel.FlxBasic;
    import flixel.group.FlxTypedGroup;
    import flixel.group.FlxGroup;
    var group = new FlxTypedGroup();
    group.add(new FlxBasic());
    group.add(new FlxGroup());
    [FlxG.keys.justPressed.SPACE, FlxG.keys.pressed.space, group.length, FlxG.keys.anyPressed(["SPACE", "A"])];
  )");
  // Key names are case-sensitive: the lower-case name reads as null instead of raising an error.
  // anyPressed needs one held key from its list, so SPACE is enough without A.
  EXPECT_EQ(got.toString(), "[true,null,2,true]");
}

}  // namespace

namespace {

TEST_F(ScriptAccessTest, BadTweensAndColoursAreCatchableOrNullNeverACrash) {
  Dynamic got = run(R"(
    import flixel.tweens.FlxTween;
    import flixel.util.FlxColor;
    import flixel.FlxObject;
    var caught = "none";
    try {
      FlxTween.tween(new FlxObject(), {nope: 1}, 1);
    } catch (e:Dynamic) {
      caught = "" + e;
    }
    var result = [caught, FlxColor.fromString("not a colour"), FlxColor.fromString("#FF0000") == FlxColor.RED];
    result;
  )");
  // The message has to name the missing field. The starting value "none" does not contain "nope",
  // so this also proves that the catch block ran.
  EXPECT_NE(got.toString().find("nope"), std::string::npos) << got.toString();
  // Text that is no colour gives null instead of throwing, while "#FF0000" parses to the same
  // value as RED.
  EXPECT_NE(got.toString().find(",null,true]"), std::string::npos) << got.toString();
}

}  // namespace

namespace {

TEST_F(ScriptAccessTest, AScriptCannotPointASaveOutsideTheSaveFolder) {
  Dynamic got = run(R"(
    import flixel.util.FlxSave;
    var save = new FlxSave();
    var result = [save.bind("scores", "../../.config"), save.bind("../scores", "mods"), save.isBound];
    result;
  )");
  // The first bind climbs out through its path argument and the second through its name. Both must
  // return false, and isBound shows that neither refused call left the save half bound.
  EXPECT_EQ(got.toString(), "[false,false,false]");
}

}  // namespace

namespace {

TEST_F(ScriptAccessTest, TheUntypedSpriteAndPlainGroupNamesAreTheTypedClasses) {
  Dynamic got = run(R"(
    import flixel.FlxSprite;
    import flixel.group.FlxSpriteGroup;
    import flixel.group.FlxTypedSpriteGroup;
    import flixel.group.FlxGroup;
    import flixel.group.FlxTypedGroup;
    import Std;
    import Type;
    var g = new FlxSpriteGroup(10, 20);
    g.add(new FlxSprite(1, 1));
    g.alpha = 0.25;
    [g.members[0].x, g.members[0].alpha, Std.isOfType(g, FlxSpriteGroup), Std.isOfType(g, FlxTypedSpriteGroup),
     Type.getClassName(Type.getClass(g)), Type.getClassName(Type.resolveClass("flixel.group.FlxSpriteGroup")),
     Std.isOfType(new FlxTypedGroup(), FlxGroup)];
  )");
  // The sprite's x is its own 1 plus the group's 10, and the group's alpha reaches a member that
  // was added before the change. Both class names come back as the typed one, since the untyped
  // name resolves to the same class.
  EXPECT_EQ(got.toString(),
            "[11,0.25,true,true,flixel.group.FlxTypedSpriteGroup,flixel.group.FlxTypedSpriteGroup,true]");
}

// The points, offsets and member lists the engine reads every frame can be replaced by
// a script but never emptied: a null write is refused and the game goes on drawing.
TEST_F(ScriptAccessTest, PointsOffsetsAndMemberListsAreNeverEmptied) {
  Dynamic sprite = run("new flixel.FlxSprite(0, 0).makeGraphic(4, 4, 0xFFFFFFFF);");
  Dynamic camera = run("new flixel.FlxCamera();");
  Dynamic group = run("new flixel.group.FlxGroup();");
  struct Case {
    Dynamic target;
    const char* member;
  } cases[] = {{sprite, "scale"},
               {sprite, "origin"},
               {sprite, "offset"},
               {sprite, "colorTransform"},
               {sprite, "velocity"},
               {sprite, "acceleration"},
               {sprite, "scrollFactor"},
               {sprite, "last"},
               {sprite.get("frame"), "offset"},
               {sprite.get("frame"), "frame"},
               {sprite.get("frame"), "sourceSize"},
               {camera, "scroll"},
               {camera, "targetOffset"},
               {camera, "followLead"},
               {group, "members"}};
  for (const Case& c : cases) {
    // Both checks are needed: a setter could throw after it had already dropped the old object,
    // and the second line rules that out.
    EXPECT_THROW(c.target.set(c.member, Dynamic()), runtime::ScriptError) << c.member;
    EXPECT_FALSE(c.target.get(c.member).isNull()) << c.member;
  }
  // Puts the same objects into the running game, so the three steps use them after the refused
  // writes. Getting through those steps is the real test; the final expectation only confirms that
  // the sprite is still there.
  group.as<flixel::group::FlxGroup>()->add(sprite.as<flixel::FlxBasic>());
  flixel::FlxG::state()->add(group.as<flixel::FlxBasic>());
  flixel::FlxG::cameras().add(camera.as<flixel::FlxCamera>());
  step(3);
  EXPECT_TRUE(sprite.as<flixel::FlxSprite>()->exists);
}

TEST_F(ScriptAccessTest, ASpritesPointsAndColourTransformAreKeptObjectsThatOutliveIt) {
  Dynamic got = run(R"(
    import flixel.FlxSprite;
    var s = new FlxSprite(0, 0);
    var scale = s.scale;
    var ct = s.colorTransform;
    var anim = s.animation;
    scale.x = 3;
    s.velocity.y = 7;
    s.alpha = 0.5;
    var seen = [s.scale == scale, s.scale.x, s.velocity.y, ct.alphaMultiplier];
    s.destroy();
    s = null;
    // Held after their sprite is gone, they still read and write.
    scale.y = 9;
    ct.redOffset = 4;
    seen.push(scale.x + scale.y);
    seen.push(ct.redOffset);
    seen.push(anim != null);
    seen;
  )");
  // The leading true shows that s.scale returns one kept object and not a fresh copy, and 0.5
  // shows that setting alpha reaches a transform fetched earlier. The 12 is 3 written before
  // destroy plus 9 written after it, so the held point kept its old value and still takes new
  // ones.
  EXPECT_EQ(got.toString(), "[true,3,7,0.5,12,4,true]");
}

}  // namespace
