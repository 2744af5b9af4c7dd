/*
 * Checks that sprites in a group follow it, with expected values that can be worked out by hand.
 * The first tests drive the C++ methods and direct field writes, where an update or draw is needed
 * before members change. Others go through script calls, among them a table that writes one
 * property of the group per case and reads it back from two members. The last test runs a group
 * inside a state and counts its member's updates and draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/render/RenderContext.h"
#include "runtime/Function.h"
#include "flixel/FlxState.h"
#include "tests/support/HeadlessGame.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxSprite;
using flixel::group::FlxSpriteGroup;
using openfl::display::BlendMode;
using runtime::Dynamic;
using runtime::Ref;

// The caller holds the returned reference, so a sprite can still be examined after a group has let
// it go.
Ref<FlxSprite> box(double x, double y, int w = 10, int h = 10) {
  auto s = runtime::make<FlxSprite>(x, y);
  s->makeGraphic(w, h);
  return s;
}

// Joining adds the group's position: b's y becomes 50 + 5 = 55 and its x becomes 130. The move to
// 120 then adds 20, which gives 150.
TEST(SpriteGroup, MembersArePlacedRelativeToTheGroupAndFollowIt) {
  auto g = runtime::make<FlxSpriteGroup>(100, 50);
  auto a = box(0, 0), b = box(30, 5);
  g->add(a.get());
  g->add(b.get());
  EXPECT_DOUBLE_EQ(a->x, 100);
  EXPECT_DOUBLE_EQ(b->y, 55);
  g->setX(120);
  EXPECT_DOUBLE_EQ(a->x, 120);
  EXPECT_DOUBLE_EQ(b->x, 150);
  // Direct writes (tweens, scripts through plain fields) reach the members by the next frame.
  g->y = 0;
  g->angle = 15;
  // Nothing has reached the members from the direct writes until this call. It passes on 0 - 50 =
  // -50 for y, taking b from 55 to 5, and 15 for the angle.
  g->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(a->y, 0);
  EXPECT_DOUBLE_EQ(b->y, 5);
  EXPECT_DOUBLE_EQ(b->angle, 15);
  // The members now span x from 120 to 160 and y from 0 to 15.
  EXPECT_DOUBLE_EQ(g->getWidth(), 40);  // from a's left to b's right
  EXPECT_DOUBLE_EQ(g->getHeight(), 15);
  g->remove(b.get(), true);
  // The group's x of 120 is taken off again: 150 - 120 = 30, where b started.
  EXPECT_DOUBLE_EQ(b->x, 30);
  EXPECT_EQ(g->length(), 1);
}

TEST(SpriteGroup, AlphaMultipliesOnAddAndScalesAfterwards) {
  // A group faded out before it has members, then faded in: the members follow.
  auto g = runtime::make<FlxSpriteGroup>();
  // With the group at 0, joining multiplies b's 0.5 down to 0, so its own alpha is gone from here
  // on.
  g->setAlpha(0);
  g->blend = BlendMode::ADD;  // reaches only the members held when it is set: none
  auto a = box(0, 0), b = box(0, 0);
  b->setAlpha(0.5);
  g->add(a.get());
  g->add(b.get());
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0);
  EXPECT_DOUBLE_EQ(b->getAlpha(), 0);
  EXPECT_EQ(a->blend, BlendMode::NORMAL);
  // From 0 there is no ratio to scale by, so both members take 0.35, whatever they had before
  // joining.
  g->setAlpha(0.35);
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.35);
  // This time a ratio exists: 0.7 / 0.35 = 2, which doubles both members to 0.7.
  g->setAlpha(0.7);
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.7);
  EXPECT_DOUBLE_EQ(b->getAlpha(), 0.7);
  auto c = box(0, 0);
  c->setAlpha(0.5);
  g->add(c.get());
  // 0.5 times the group's 0.7.
  EXPECT_DOUBLE_EQ(c->getAlpha(), 0.35);
  g->setAlpha(0.35);
  // The factor is 0.35 / 0.7 = 0.5. A tolerance is used because the division and multiplication
  // may round.
  EXPECT_NEAR(c->getAlpha(), 0.175, 1e-12);
}

TEST(SpriteGroup, ColourBlendScrollScaleAndCamerasReachTheMembers) {
  auto g = runtime::make<FlxSpriteGroup>();
  auto a = box(0, 0);
  // Set before the sprite joins, so this checks the copy made on joining, not a later change.
  g->scrollFactor->set(0, 0);
  g->add(a.get());
  EXPECT_DOUBLE_EQ(a->scrollFactor->x, 0);
  g->setColor(0xFF0000);
  EXPECT_EQ(a->getColor(), 0xFF0000);
  g->setBlend(BlendMode::MULTIPLY);
  EXPECT_EQ(a->blend, BlendMode::MULTIPLY);
  g->scale->set(2, 3);
  g->flipX = true;
  // scale and flipX were written directly, and the sync at the start of draw() is what carries
  // them to a.
  g->draw();
  EXPECT_DOUBLE_EQ(a->scale->y, 3);
  EXPECT_TRUE(a->flipX);
  auto cams = runtime::make<runtime::Array>();
  cams->push(Dynamic(runtime::make<flixel::FlxCamera>()));
  g->setCameras(cams);
  // Compares addresses: the member shares the group's very list, not one with equal contents.
  EXPECT_EQ(a->getCameras().get(), cams.get());
}

// Inside inner, a stands at 5 + 1 = 6. Joining outer moves inner to 15 while a still waits,
// because an inner group passes changes on only when it syncs itself.
TEST(SpriteGroup, NestedGroupsPassMovesDown) {
  auto outer = runtime::make<FlxSpriteGroup>(10, 0);
  auto inner = runtime::make<FlxSpriteGroup>(5, 0);
  auto a = box(1, 0);
  inner->add(a.get());
  outer->add(inner.get());
  EXPECT_DOUBLE_EQ(inner->x, 15);
  outer->setX(110);
  // Drawing outer draws inner, whose sync then hands on both moves together: 115 - 5 = 110, and 6
  // + 110 = 116 for a.
  outer->draw();
  EXPECT_DOUBLE_EQ(inner->x, 115);
  EXPECT_DOUBLE_EQ(a->x, 116);
}

TEST(SpriteGroup, DrawsItsMembersToTheGroupsCameras) {
  flixel::FlxG::cameras().reset();
  auto hud = runtime::make<flixel::FlxCamera>();
  // Keeps the camera's background from adding a quad, so the two quads counted below are the two
  // members.
  hud->bgColor = 0;
  // The false keeps this camera out of the default draw targets; the sprites can reach it only
  // through the group's list.
  flixel::FlxG::cameras().add(hud.get(), false);
  auto g = runtime::make<FlxSpriteGroup>();
  auto a = box(0, 0), b = box(20, 0);
  g->add(a.get());
  g->add(b.get());
  auto cams = runtime::make<runtime::Array>();
  cams->push(Dynamic(hud.get()));
  g->setCameras(cams);
  flixel::FlxG::cameras().beginDraw();
  g->draw();
  flixel::FlxG::cameras().endDraw();
  EXPECT_EQ(hud->batch().quadCount(), 2);
  EXPECT_EQ(flixel::FlxG::camera()->batch().quadCount(), 1);  // its background only
}

TEST(SpriteGroup, ScriptsMoveTheGroupThroughItsFields) {
  using runtime::testing::callOn;
  using runtime::testing::construct;
  Dynamic g = construct("flixel.group.FlxTypedSpriteGroup", {Dynamic(0), Dynamic(0)});
  auto a = box(3, 4);
  callOn(g, "add", {Dynamic(a.get())});
  g.set("x", Dynamic(50));
  g.set("alpha", Dynamic(0.5));
  // No update or draw has run: a script's write to the group's x is passed on at once, 3 + 50 =
  // 53.
  EXPECT_DOUBLE_EQ(a->x, 53);
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.5);
  EXPECT_EQ(g.get("members").get("length").toInt(), 1);
  EXPECT_EQ(g.get("length").toInt(), 1);
  auto b = box(0, 0);
  callOn(g, "add", {Dynamic(b.get())});
  // Only the member is killed, so the group still holds it: it leaves the living count and becomes
  // the first dead one.
  b->kill();
  EXPECT_EQ(callOn(g, "countLiving").toInt(), 1);
  EXPECT_EQ(callOn(g, "getFirstDead").as<FlxSprite>(), b.get());
  int seen = 0;
  // Capturing seen by reference works because the callback runs only during this call. It counts a
  // and skips the killed b.
  callOn(g, "forEachAlive", {Dynamic(runtime::makeFunction([&seen](runtime::Args) {
           ++seen;
           return Dynamic();
         }))});
  EXPECT_EQ(seen, 1);
}

// What a script does to the group, and what it then reads on a member.
struct PassedOn {
  const char* what;
  std::function<void(const Dynamic& group)> write;
  std::function<Dynamic(const Dynamic& member)> read;
  // Kept as text so that one table can hold numbers, flags and names; the value read is turned
  // into a string before comparing.
  std::string expected;
};

// Follows a dotted path one name at a time. For "offset.y" the loop reads offset and leaves "y"
// for the final get; a path without a dot skips the loop.
Dynamic field(const Dynamic& o, const char* path) {
  Dynamic v = o;
  std::string rest = path;
  for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1))
    v = v.get(rest.substr(0, dot));
  return v.get(rest);
}

auto setField(const char* name, Dynamic value) {
  // Captures by value because the function is stored in the table and runs long after setField()
  // has returned.
  return [=](const Dynamic& g) { g.set(name, value); };
}
auto readField(const char* path) {
  return [=](const Dynamic& m) { return field(m, path); };
}

TEST(SpriteGroup, WhatAScriptSetsOnTheGroupReachesEveryMember) {
  using runtime::testing::callOn;
  // The expected values assume members that start at (3, 4) in a group at (0, 0): x becomes 3 + 50
  // = 53 and y becomes 4 - 4 = 0. The colour is 0xFF0000 in decimal.
  const std::vector<PassedOn> cases = {
      {"x", setField("x", Dynamic(50)), readField("x"), "53"},
      {"y", setField("y", Dynamic(-4)), readField("y"), "0"},
      {"angle", setField("angle", Dynamic(30)), readField("angle"), "30"},
      {"alpha", setField("alpha", Dynamic(0.5)), readField("alpha"), "0.5"},
      {"color", setField("color", Dynamic(0xFF0000)), readField("color"), "16711680"},
      {"blend", setField("blend", Dynamic("add")), readField("blend"), "add"},
      {"visible", setField("visible", Dynamic(false)), readField("visible"), "false"},
      {"exists", setField("exists", Dynamic(false)), readField("exists"), "false"},
      {"active", setField("active", Dynamic(false)), readField("active"), "false"},
      {"flipX", setField("flipX", Dynamic(true)), readField("flipX"), "true"},
      {"flipY", setField("flipY", Dynamic(true)), readField("flipY"), "true"},
      {"antialiasing", setField("antialiasing", Dynamic(true)), readField("antialiasing"), "true"},
      // Points are changed through their own fields and methods; the group sees it.
      {"offset.set",
       [](const Dynamic& g) {
         callOn(g.get("offset"), "set", {Dynamic(5), Dynamic(6)});
       },
       readField("offset.y"), "6"},
      {"origin.x", [](const Dynamic& g) { g.get("origin").set("x", Dynamic(2)); }, readField("origin.x"), "2"},
      {"scale.set",
       [](const Dynamic& g) {
         callOn(g.get("scale"), "set", {Dynamic(2), Dynamic(3)});
       },
       readField("scale.y"), "3"},
      {"scrollFactor.x", [](const Dynamic& g) { g.get("scrollFactor").set("x", Dynamic(0)); },
       readField("scrollFactor.x"), "0"},
      {"offset replaced",
       [](const Dynamic& g) {
         // Swaps the whole point object instead of changing its fields. This is noticed too,
         // because the group compares coordinates, not which object holds them.
         g.set("offset", runtime::testing::construct("flixel.math.FlxPoint", {Dynamic(9), Dynamic(8)}));
       },
       readField("offset.x"), "9"},
      {"camera", [](const Dynamic& g) { g.set("camera", Dynamic(runtime::make<flixel::FlxCamera>(0, 0, 123, 45))); },
       readField("camera.width"), "123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new group and new sprites, so a value set by one case cannot make another
    // pass.
    Dynamic g = runtime::testing::construct("flixel.group.FlxTypedSpriteGroup");
    // Two members, so that a change reaching only the first one would fail.
    auto a = box(3, 4), b = box(3, 4);
    callOn(g, "add", {Dynamic(a.get())});
    callOn(g, "add", {Dynamic(b.get())});
    c.write(g);
    // Read as a script reaches the members: through the group's list.
    auto* list = g.get("members").as<runtime::ArrayBase>();
    // Asking for "members" has just synced the group, which is what makes the point cases pass
    // without an update or draw. These checks stop the test before the list is used if it is
    // missing or has the wrong length.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(c.read(list->at(i)).toString(), c.expected) << "member " << i;
  }
}

TEST(SpriteGroup, AMemberAddedLaterIsPlacedFadedScrolledAndCameredByTheGroup) {
  auto g = runtime::make<FlxSpriteGroup>(100, 50);
  auto hud = runtime::make<runtime::Array>();
  hud->push(Dynamic(runtime::make<flixel::FlxCamera>()));
  g->setCameras(hud);
  g->setAlpha(0.5);
  // Written directly and never synced by hand; joining reads the group's present scroll factor.
  g->scrollFactor->set(0, 0.5);
  g->setBlend(BlendMode::ADD);  // reaches only the members held now: none
  auto a = box(1, 2);
  a->setAlpha(0.8);
  g->add(a.get());
  EXPECT_DOUBLE_EQ(a->x, 101);
  EXPECT_DOUBLE_EQ(a->y, 52);
  // 0.8 times the group's 0.5.
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.4);
  EXPECT_DOUBLE_EQ(a->scrollFactor->x, 0);
  EXPECT_DOUBLE_EQ(a->scrollFactor->y, 0.5);
  EXPECT_EQ(a->getCameras().get(), hud.get());
  EXPECT_EQ(a->blend, BlendMode::NORMAL);
}

TEST(SpriteGroup, PointsWrittenInCodePassOnByTheNextDrawAndDownNestedGroups) {
  auto outer = runtime::make<FlxSpriteGroup>();
  auto inner = runtime::make<FlxSpriteGroup>();
  auto a = box(0, 0);
  inner->add(a.get());
  outer->add(inner.get());
  // Written after a joined, so only a change of the group's origin can replace it.
  a->origin->set(5, 5);  // its own, until the group's origin changes
  outer->offset->set(3, -3);
  outer->scale->x = 2;
  // One draw is enough for two levels: outer syncs inner, then draws it, and inner syncs a before
  // drawing it.
  outer->draw();
  EXPECT_DOUBLE_EQ(inner->offset->y, -3);
  EXPECT_DOUBLE_EQ(a->offset->x, 3);
  EXPECT_DOUBLE_EQ(a->offset->y, -3);
  EXPECT_DOUBLE_EQ(a->scale->x, 2);
  EXPECT_DOUBLE_EQ(a->origin->x, 5);
  // Changing y alone is enough for the group to pass on its whole origin, so a's x of 5 would be
  // replaced as well.
  outer->origin->y = 1;
  outer->draw();
  EXPECT_DOUBLE_EQ(a->origin->y, 1);
}

TEST(SpriteGroup, IsOnScreenWhenAMemberIsDrawnOnScreenNotWhenItsBoxSpansTheScreen) {
  using runtime::testing::callOn;
  flixel::FlxG::cameras().reset();
  Dynamic g = runtime::testing::construct("flixel.group.FlxTypedSpriteGroup");
  // Together the boxes reach across the whole screen, but each one lies outside it: left covers
  // -15 to -5 and right starts at 1300.
  auto left = box(-15, 0), right = box(1300, 0);
  callOn(g, "add", {Dynamic(left.get())});
  callOn(g, "add", {Dynamic(right.get())});
  EXPECT_FALSE(callOn(g, "isOnScreen").asBool());
  // Three times the size about each member's centre brings the left one in.
  callOn(g.get("scale"), "set", {Dynamic(3), Dynamic(3)});
  // Scaled about its centre at -10, the left box is 30 wide and covers -25 to 5, so it shows. The
  // right one grows only to 1290 on its near side and stays out. The question itself syncs the new
  // scale to the members.
  EXPECT_TRUE(callOn(g, "isOnScreen").asBool());
  left->exists = false;
  // A member that does not exist is passed over, and the remaining one is still off screen.
  EXPECT_FALSE(callOn(g, "isOnScreen").asBool());
}

// A member that counts its updates and draws.
class Counted : public FlxSprite {
 public:
  void update(double elapsed) override {
    // Counts each call before the sprite's own work, so a tally means the method was reached.
    ++updates;
    FlxSprite::update(elapsed);
  }
  void draw() override {
    ++draws;
    FlxSprite::draw();
  }
  int updates = 0, draws = 0;
};

class SpriteGroupInAState : public flixel::testing::HeadlessGameTest {};

TEST_F(SpriteGroupInAState, ExistsAndActiveSetOnTheGroupStopAndRestartItsMembers) {
  auto state = startRecording();
  auto g = runtime::make<FlxSpriteGroup>();
  auto m = runtime::make<Counted>();
  m->makeGraphic(10, 10);
  g->add(m.get());
  state->add(g.get());
  Dynamic script(g.get());
  step();
  // Only checks that the member is running at all; the later comparisons use counts taken from
  // this point.
  ASSERT_GT(m->updates, 0);
  ASSERT_GT(m->draws, 0);

  script.set("active", Dynamic(false));
  // Read before any step, so the change must have come from the script's write itself.
  EXPECT_FALSE(m->active);
  int updates = m->updates, draws = m->draws;
  step(2);
  EXPECT_EQ(m->updates, updates);
  // An inactive member stops updating but is still drawn, once for each of the two steps.
  EXPECT_EQ(m->draws, draws + 2);

  script.set("exists", Dynamic(false));
  EXPECT_FALSE(m->exists);
  // Taken again because two more draws happened while the member was inactive. The update count
  // needs no new reading, since it has not moved.
  draws = m->draws;
  step(2);
  EXPECT_EQ(m->draws, draws);

  script.set("exists", Dynamic(true));
  script.set("active", Dynamic(true));
  EXPECT_TRUE(m->exists && m->active);
  step();
  // Exactly one more than before the pause: the steps spent inactive or not existing are not made
  // up for afterwards.
  EXPECT_EQ(m->updates, updates + 1);
  EXPECT_EQ(m->draws, draws + 1);
}

}  // namespace
