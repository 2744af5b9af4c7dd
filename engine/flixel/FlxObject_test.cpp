/*
 * Checks the motion step, the geometry and the script view of FlxObject, and then that the
 * engine's classes can be found by name. The motion tests build an object, set its fields, call
 * update with a chosen step and compare the result with values worked out by hand. Several tests
 * go through Dynamic to take the path a script would, including the accessors that make drag and
 * the caps on first read. The last test depends on the class registrations, not on any object made
 * here.
 */
#include "flixel/FlxObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flixel/FlxG.h"
#include "runtime/ClassValue.h"
#include "runtime/Registry.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxG;
using flixel::FlxObject;
using runtime::Dynamic;

// An object at rest skips its motion step; anything that would move it from rest must not.
TEST(ObjectTest, OnlyAnObjectTrulyAtRestStaysPut) {
  // The numbers are the state expected after one update of 0.5 from x 5, with y left unchecked.
  struct Case {
    const char* name;
    void (*setup)(FlxObject&);
    double x, vx, angle, angularVelocity;
  };
  // For the drag case, -10 over 0.5 gives a speed of 5, of which half is in force during the move:
  // 5 + 2.5 * 0.5 = 6.25. The angular case runs the same sums from angle 0 and gets 1.25.
  // Acceleration 4 gives a speed of 2, so x gains 1 * 0.5.
  const Case cases[] = {
      {"at rest", [](FlxObject&) {}, 5, 0, 0, 0},
      {"negative drag pushes", [](FlxObject& o) { o.getDrag()->set(-10, 0); }, 6.25, 5, 0, 0},
      {"negative angular drag turns", [](FlxObject& o) { o.angularDrag = -10; }, 5, 0, 1.25, 5},
      {"acceleration starts it", [](FlxObject& o) { o.acceleration->x = 4; }, 5.5, 2, 0, 0},
  };
  for (const Case& c : cases) {
    auto o = runtime::make<FlxObject>(5, 0);
    c.setup(*o);
    o->update(0.5);
    EXPECT_DOUBLE_EQ(o->x, c.x) << c.name;
    EXPECT_DOUBLE_EQ(o->velocity->x, c.vx) << c.name;
    EXPECT_DOUBLE_EQ(o->angle, c.angle) << c.name;
    EXPECT_DOUBLE_EQ(o->angularVelocity, c.angularVelocity) << c.name;
  }
  // A step from rest leaves a negative zero as the full step would (it adds +0).
  auto z = runtime::make<FlxObject>(-0.0, 0);
  z->update(0.5);
  // Fails if atRest lets a negative zero skip the step, since the sign would then survive.
  EXPECT_FALSE(std::signbit(z->x));
}

TEST(ObjectTest, MotionFollowsVelocityAccelerationDragAndTheCap) {
  auto o = runtime::make<FlxObject>(0, 0, 10, 10);
  o->velocity->set(100, 0);
  o->update(0.5);
  EXPECT_NEAR(o->x, 50, 1e-9);
  // last keeps the position from before the move, so x - last->x is the distance covered by this
  // update.
  EXPECT_EQ(o->last->x, 0);
  // Constant acceleration from rest: x = a t^2 / 2, whatever the step.
  auto a = runtime::make<FlxObject>();
  a->acceleration->set(0, 10);
  // Sixty steps must land on the exact curve: 10 * 1 * 1 / 2 = 5. Adding the whole velocity change
  // before each move would give about 5.083, far outside the tolerance.
  for (int i = 0; i < 60; ++i) a->update(1.0 / 60);
  EXPECT_NEAR(a->y, 5, 1e-9);
  EXPECT_NEAR(a->velocity->y, 10, 1e-9);
  // Drag slows to a stop and not beyond; maxVelocity caps.
  auto d = runtime::make<FlxObject>();
  d->velocity->set(10, 0);
  d->getDrag()->set(100, 0);
  d->update(1);
  // Drag could take off 100 but the speed is only 10, so it must end at 0 and not at -90.
  EXPECT_EQ(d->velocity->x, 0);
  auto m = runtime::make<FlxObject>();
  m->acceleration->set(1000, 0);
  m->getMaxVelocity()->set(50, 50);
  m->update(1);
  // The uncapped speed would be 1000. The two half changes of 25 add up to the cap exactly, hence
  // the exact comparison.
  EXPECT_EQ(m->velocity->x, 50);
  // Angular motion and moves = false.
  auto r = runtime::make<FlxObject>();
  r->angularVelocity = 90;
  r->update(0.5);
  EXPECT_NEAR(r->angle, 45, 1e-9);
  r->moves = false;
  // The angular velocity is still 90 here, so only the moves flag holds the angle at 45.
  r->update(1);
  EXPECT_NEAR(r->angle, 45, 1e-9);
}

// Drag and the caps are made when first read; the cap starts at 10000 either way, and
// one a script empties stops capping instead of breaking the motion.
TEST(ObjectTest, DragAndCapsAreThereWhenReadAndMayBeEmptied) {
  auto o = runtime::make<FlxObject>();
  Dynamic self(o);
  // These reads go through the script accessors and so make both points.
  EXPECT_EQ(self.get("maxVelocity").get("x").toFloat(), 10000);
  EXPECT_EQ(self.get("drag").get("y").toFloat(), 0);
  auto fast = runtime::make<FlxObject>();
  fast->acceleration->set(1e6, 0);
  // Nothing has read maxVelocity on this object, so this covers the cap that is not made yet: 1e6
  // is cut to 10000.
  fast->update(1);
  EXPECT_EQ(fast->velocity->x, 10000);
  o->setField("drag", Dynamic());
  o->setField("maxVelocity", Dynamic());
  EXPECT_TRUE(o->getField("drag").isNull());
  o->acceleration->set(1e6, 0);
  // Here the cap was made and then emptied, which counts as 0 and so as no limit; the full 1e6
  // comes through.
  o->update(1);
  EXPECT_EQ(o->velocity->x, 1e6);
  // The motion step must not bring back a point that a script removed.
  EXPECT_TRUE(o->getField("maxVelocity").isNull());
}

TEST(ObjectTest, MidpointCentringAndOverlaps) {
  auto o = runtime::make<FlxObject>(10, 20, 100, 50);
  auto mid = o->getMidpoint();
  // 10 + 100 / 2 is 60, and 20 + 50 / 2 is 45.
  EXPECT_EQ(mid->x, 60);
  EXPECT_EQ(mid->y, 45);
  mid->put();
  o->screenCenter(0x01);
  EXPECT_EQ(o->x, (FlxG::width - 100) / 2.0);
  // Only the 0x01 axis was asked for, so y must keep its starting value.
  EXPECT_EQ(o->y, 20);
  o->screenCenter();
  EXPECT_EQ(o->y, (FlxG::height - 50) / 2.0);
  // Placed one unit inside the far corner, so the boxes share a 1 by 1 area. Moving it right by 1
  // puts its left edge on this object's right edge.
  auto other = runtime::make<FlxObject>(o->x + 99, o->y + 49, 5, 5);
  EXPECT_TRUE(o->overlaps(other.get()));
  other->x += 1;  // touching edges do not overlap
  EXPECT_FALSE(o->overlaps(other.get()));
  // Scripts centre on one axis by the FlxAxes value, on both without one.
  Dynamic s(o);
  o->setPosition(0, 0);
  runtime::testing::callOn(s, "screenCenter", {Dynamic(0x10)});
  EXPECT_EQ(o->x, 0);
  EXPECT_EQ(o->y, (FlxG::height - 50) / 2.0);
  EXPECT_EQ(s.get("width"), Dynamic(100.0));
}

TEST(ObjectTest, ADestroyedObjectStaysSafeToTouch) {
  auto o = runtime::make<FlxObject>(1, 2, 3, 4);
  o->destroy();
  // A second destroy must do no harm and leave the object in the same state.
  o->destroy();
  EXPECT_FALSE(o->exists);
  // This dereferences velocity and last, so it would crash if destroy had dropped the points.
  o->update(1);
  Dynamic s(o);
  EXPECT_EQ(s.get("x"), Dynamic(1.0));
  EXPECT_EQ(s.get("velocity").get("x"), Dynamic(0.0));
}

// Every engine-core class scripts may name is registered under its dotted name.
TEST(RegistryTest, EngineCoreClassesAreReachableByTheirDottedNames) {
  // Scripts look classes up by these exact strings, so a renamed or dropped registration shows up
  // here.
  const char* names[] = {"flixel.FlxG",
                         "flixel.FlxGame",
                         "flixel.FlxBasic",
                         "flixel.FlxObject",
                         "flixel.FlxState",
                         "flixel.FlxSubState",
                         "flixel.group.FlxTypedGroup",
                         "flixel.math.FlxMath",
                         "flixel.math.FlxPoint",
                         "flixel.math.FlxBasePoint",
                         "flixel.math.FlxRect",
                         "flixel.math.FlxRandom",
                         "flixel.util.FlxColor",
                         "flixel.util.FlxSignal",
                         "flixel.util.FlxTimer",
                         "flixel.util.FlxTimerManager",
                         "flixel.util.FlxSave",
                         "flixel.tweens.FlxTween",
                         "flixel.tweens.FlxEase",
                         "flixel.tweens.FlxTweenManager",
                         "flixel.input.keyboard.FlxKey",
                         "flixel.input.keyboard.FlxKeyboard",
                         "flixel.input.mouse.FlxMouse",
                         "flixel.input.gamepad.FlxGamepad",
                         "flixel.input.gamepad.FlxGamepadManager",
                         "flixel.input.gamepad.FlxGamepadInputID",
                         "flixel.input.gamepad.FlxGamepadModel",
                         "flixel.input.FlxInputState",
                         "flixel.system.frontEnds.SignalFrontEnd",
                         "lime.app.Application",
                         "lime.app.Future",
                         "lime.ui.Window",
                         "lime.system.Clipboard",
                         "lime.system.System"};
  // This only looks the class up and makes nothing, so classes that cannot be created may be
  // listed too.
  for (const char* name : names) EXPECT_NE(runtime::Registry::instance().findClass(name), nullptr) << name;
  // Creatable ones are made by name with their defaults.
  for (const char* name : {"flixel.FlxObject", "flixel.FlxState", "flixel.FlxSubState", "flixel.util.FlxTimer",
                           "flixel.util.FlxSave", "flixel.group.FlxTypedGroup", "flixel.math.FlxRandom"})
    EXPECT_TRUE(runtime::testing::construct(name).isObject()) << name;
  // Constants are read from the class itself, with no instance. Scripts can hold these numbers
  // directly, so a changed value would break them without an error.
  EXPECT_EQ(runtime::ClassValue::find("flixel.input.keyboard.FlxKey")->getField("LEFT"), Dynamic(37));
  EXPECT_EQ(runtime::ClassValue::find("flixel.input.keyboard.FlxKey")->getField("NONE"), Dynamic(-1));
  EXPECT_EQ(runtime::ClassValue::find("flixel.input.gamepad.FlxGamepadInputID")->getField("LEFT_TRIGGER"), Dynamic(17));
}

}  // namespace
