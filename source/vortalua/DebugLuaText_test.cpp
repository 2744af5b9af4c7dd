// The lines of the play state's debug list: their own fade and removal, and how the play
// state stacks them (newest on top at y 10, older pushed down, dead lines reused).
#include "vortalua/DebugLuaText.h"

#include <gtest/gtest.h>

#include "flixel/FlxG.h"
#include "runtime/Registry.h"
#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;
using vortalua::DebugLuaText;

class DebugLuaTextTest : public states::testing::PlayFixture {};

TEST_F(DebugLuaTextTest, IsMadeByNameWithTheListsLook) {
  const auto* cls = runtime::Registry::instance().findClass("vortalua.DebugLuaText");
  ASSERT_NE(cls, nullptr);
  Dynamic made = cls->create({});
  auto* line = made.as<DebugLuaText>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->x, 10);
  EXPECT_EQ(line->y, 10);
  EXPECT_EQ(line->getFontSize(), 16);
  EXPECT_EQ(line->getFieldWidth(), flixel::FlxG::width - 20);
  EXPECT_EQ(line->scrollFactor->x, 0);
  EXPECT_EQ(line->scrollFactor->y, 0);
  EXPECT_EQ(line->getBorderStyle(), flixel::text::FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(line->getBorderColor() & 0xFFFFFF, 0u);
  EXPECT_EQ(line->getBorderSize(), 1);
  EXPECT_EQ(line->getAlignment(), "left");
  EXPECT_EQ(made.get("disableTime").toFloat(), 6);
}

TEST_F(DebugLuaTextTest, FadesOverItsLastSecondThenDies) {
  auto line = runtime::make<DebugLuaText>();
  line->update(4.5);
  EXPECT_DOUBLE_EQ(line->disableTime, 1.5);
  EXPECT_EQ(line->getAlpha(), 1);
  line->update(0.75);
  EXPECT_NEAR(line->getAlpha(), 0.75, 1e-9);
  EXPECT_TRUE(line->alive);
  line->update(2);  // past the end: the time stops at 0 and the line is killed
  EXPECT_EQ(line->disableTime, 0);
  EXPECT_FALSE(line->alive);

  // Set longer by a script it stays opaque; set to 0 it goes at the next update.
  auto kept = runtime::make<DebugLuaText>();
  Dynamic(kept).set("disableTime", Dynamic(20));
  kept->update(10);
  EXPECT_EQ(kept->getAlpha(), 1);
  EXPECT_TRUE(kept->alive);
  kept->disableTime = 0;
  kept->update(0);
  EXPECT_FALSE(kept->alive);

  auto low = runtime::make<DebugLuaText>();
  low->y = flixel::FlxG::height;
  low->update(0);
  EXPECT_FALSE(low->alive);
}

TEST_F(DebugLuaTextTest, ThePlayStateStacksNewestOnTopAndReusesDeadLines) {
  Ref<PlayState> p = play("tiny");
  ASSERT_TRUE(p->luaDebugGroup);
  ASSERT_EQ(p->luaDebugGroup->getCameras()->length(), 1);
  EXPECT_TRUE(p->luaDebugGroup->getCameras()->at(0) == Dynamic(p->camOther));
  // Reached by name as scripts and the script host call it.
  const Dynamic args[] = {Dynamic("first"), Dynamic(int(0xFFFFFFFF))};
  Dynamic(p).call("addTextToDebug", args);
  p->addTextToDebug("second", int(0xFF00FF00));
  p->addTextToDebug("third", int(0xFFFF0000));
  ASSERT_EQ(p->luaDebugGroup->length(), 3);
  auto* third = p->luaDebugGroup->member(2);
  auto* second = p->luaDebugGroup->member(1);
  auto* first = p->luaDebugGroup->member(0);
  EXPECT_EQ(third->getText(), "third");
  EXPECT_DOUBLE_EQ(third->y, 10);
  EXPECT_EQ(third->x, 10);
  EXPECT_EQ(third->getColor(), 0xFF0000);
  EXPECT_DOUBLE_EQ(second->y, 10 + third->getHeight() + 2);
  EXPECT_DOUBLE_EQ(first->y, 10 + 2 * (third->getHeight() + 2));
  EXPECT_EQ(second->getColor(), 0x00FF00);

  // Six seconds later every line is gone, and the next message takes a dead one.
  frames(6 * 60 + 2);
  int living = 0;
  p->luaDebugGroup->forEachAliveOf([&](DebugLuaText*) { ++living; });
  EXPECT_EQ(living, 0);
  p->addTextToDebug("again", int(0xFFFFFFFF));
  EXPECT_EQ(p->luaDebugGroup->length(), 3);
  living = 0;
  p->luaDebugGroup->forEachAliveOf([&](DebugLuaText* line) {
    ++living;
    EXPECT_EQ(line->getText(), "again");
    EXPECT_DOUBLE_EQ(line->y, 10);
    EXPECT_EQ(line->getAlpha(), 1);
    EXPECT_EQ(line->disableTime, 6);
  });
  EXPECT_EQ(living, 1);
}

TEST_F(DebugLuaTextTest, ABurstOfMessagesNeverGrowsPastTheScreen) {
  Ref<PlayState> p = play("tiny");
  for (int i = 0; i < 200; ++i) {
    p->addTextToDebug("line " + std::to_string(i), int(0xFFFFFFFF));
    frame();
  }
  p->luaDebugGroup->forEachAliveOf(
      [&](DebugLuaText* line) { EXPECT_LT(line->y, flixel::FlxG::height + line->getHeight() + 2); });
  EXPECT_LT(p->luaDebugGroup->length(), 200 / 2);
}

}  // namespace
