#include <gtest/gtest.h>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/render/RenderContext.h"
#include "runtime/Function.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxSprite;
using flixel::group::FlxSpriteGroup;
using openfl::display::BlendMode;
using runtime::Dynamic;
using runtime::Ref;

Ref<FlxSprite> box(double x, double y, int w = 10, int h = 10) {
  auto s = runtime::make<FlxSprite>(x, y);
  s->makeGraphic(w, h);
  return s;
}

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
  g->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(a->y, 0);
  EXPECT_DOUBLE_EQ(b->y, 5);
  EXPECT_DOUBLE_EQ(b->angle, 15);
  EXPECT_DOUBLE_EQ(g->getWidth(), 40);  // from a's left to b's right
  EXPECT_DOUBLE_EQ(g->getHeight(), 15);
  g->remove(b.get(), true);
  EXPECT_DOUBLE_EQ(b->x, 30);
  EXPECT_EQ(g->length(), 1);
}

TEST(SpriteGroup, AlphaMultipliesOnAddAndScalesAfterwards) {
  // A group faded out before it has members, then faded in: the members follow.
  auto g = runtime::make<FlxSpriteGroup>();
  g->setAlpha(0);
  g->blend = BlendMode::ADD;  // reaches only the members held when it is set: none
  auto a = box(0, 0), b = box(0, 0);
  b->setAlpha(0.5);
  g->add(a.get());
  g->add(b.get());
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0);
  EXPECT_DOUBLE_EQ(b->getAlpha(), 0);
  EXPECT_EQ(a->blend, BlendMode::NORMAL);
  g->setAlpha(0.35);
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.35);
  g->setAlpha(0.7);
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.7);
  EXPECT_DOUBLE_EQ(b->getAlpha(), 0.7);
  auto c = box(0, 0);
  c->setAlpha(0.5);
  g->add(c.get());
  EXPECT_DOUBLE_EQ(c->getAlpha(), 0.35);
  g->setAlpha(0.35);
  EXPECT_NEAR(c->getAlpha(), 0.175, 1e-12);
}

TEST(SpriteGroup, ColourBlendScrollScaleAndCamerasReachTheMembers) {
  auto g = runtime::make<FlxSpriteGroup>();
  auto a = box(0, 0);
  g->scrollFactor->set(0, 0);
  g->add(a.get());
  EXPECT_DOUBLE_EQ(a->scrollFactor->x, 0);
  g->setColor(0xFF0000);
  EXPECT_EQ(a->getColor(), 0xFF0000);
  g->setBlend(BlendMode::MULTIPLY);
  EXPECT_EQ(a->blend, BlendMode::MULTIPLY);
  g->scale->set(2, 3);
  g->flipX = true;
  g->draw();
  EXPECT_DOUBLE_EQ(a->scale->y, 3);
  EXPECT_TRUE(a->flipX);
  auto cams = runtime::make<runtime::Array>();
  cams->push(Dynamic(runtime::make<flixel::FlxCamera>()));
  g->setCameras(cams);
  EXPECT_EQ(a->getCameras().get(), cams.get());
}

TEST(SpriteGroup, NestedGroupsPassMovesDown) {
  auto outer = runtime::make<FlxSpriteGroup>(10, 0);
  auto inner = runtime::make<FlxSpriteGroup>(5, 0);
  auto a = box(1, 0);
  inner->add(a.get());
  outer->add(inner.get());
  EXPECT_DOUBLE_EQ(inner->x, 15);
  outer->setX(110);
  outer->draw();
  EXPECT_DOUBLE_EQ(inner->x, 115);
  EXPECT_DOUBLE_EQ(a->x, 116);
}

TEST(SpriteGroup, DrawsItsMembersToTheGroupsCameras) {
  flixel::FlxG::cameras().reset();
  auto hud = runtime::make<flixel::FlxCamera>();
  hud->bgColor = 0;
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
  EXPECT_DOUBLE_EQ(a->x, 53);
  EXPECT_DOUBLE_EQ(a->getAlpha(), 0.5);
  EXPECT_EQ(g.get("members").get("length").toInt(), 1);
  EXPECT_EQ(g.get("length").toInt(), 1);
  auto b = box(0, 0);
  callOn(g, "add", {Dynamic(b.get())});
  b->kill();
  EXPECT_EQ(callOn(g, "countLiving").toInt(), 1);
  EXPECT_EQ(callOn(g, "getFirstDead").as<FlxSprite>(), b.get());
  int seen = 0;
  callOn(g, "forEachAlive", {Dynamic(runtime::makeFunction([&seen](runtime::Args) {
           ++seen;
           return Dynamic();
         }))});
  EXPECT_EQ(seen, 1);
}

}  // namespace
