/*
 * Covers the copying rules, the ways of building the sprite, and its use through the registry. The
 * copying tests set values on a shared-type tracker, run one update and compare the results, so a
 * change to the tracker counts only after the next update. The animation test steps real sheet
 * frames forward in time.
 */
#include "objects/AttachedSprite.h"

#include <gtest/gtest.h>

#include "flixel/animation/FlxAnimation.h"
#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::AttachedSprite;

class AttachedSprites : public states::testing::MenuGame {
 protected:
  runtime::Ref<flixel::FlxSprite> tracker = runtime::make<flixel::FlxSprite>(100, 50);
};

TEST_F(AttachedSprites, WithoutTrackerNothingIsCopied) {
  AttachedSprite s;
  s.setPosition(3, 4);
  // These values differ from the defaults, so a reset or an unwanted copy would show.
  s.setAlpha(0.9);
  s.angle = 7;
  s.xAdd = 10;
  s.update(1.0 / 60);
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 4);
  EXPECT_EQ(s.getAlpha(), 0.9);
  EXPECT_EQ(s.angle, 7);
  EXPECT_EQ(s.scrollFactor->x, 0);
  EXPECT_FALSE(s.getGraphic());
}

TEST_F(AttachedSprites, FollowsOffsetAngleAlphaAndScroll) {
  AttachedSprite s;
  s.sprTracker = tracker;
  s.xAdd = 10;
  s.yAdd = -5;
  s.angleAdd = 15;
  s.alphaMult = 0.6;
  tracker->angle = 30;
  tracker->setAlpha(0.5);
  tracker->scrollFactor->set(0.3, 0.7);
  tracker->visible = false;
  s.update(1.0 / 60);
  EXPECT_EQ(s.x, 110);
  EXPECT_EQ(s.y, 45);
  EXPECT_DOUBLE_EQ(s.angle, 45);
  // 0.5 * 0.6, while the angle above is 30 + 15.
  EXPECT_DOUBLE_EQ(s.getAlpha(), 0.3);
  EXPECT_EQ(s.scrollFactor->x, 0.3);
  EXPECT_EQ(s.scrollFactor->y, 0.7);
  EXPECT_TRUE(s.visible) << "visibility is copied only when asked";
  // The tracker is still hidden from before, so the switch is the only thing that differs between
  // the two updates.
  s.copyVisible = true;
  s.update(1.0 / 60);
  EXPECT_FALSE(s.visible);

  // Switched off, angle and alpha stay where the sprite has them.
  s.copyAngle = s.copyAlpha = false;
  s.angle = 1;
  s.setAlpha(1);
  // Position has no switch: x must still become 200 + 10 with angle and alpha copying off.
  tracker->x = 200;
  s.update(1.0 / 60);
  EXPECT_EQ(s.angle, 1);
  EXPECT_EQ(s.getAlpha(), 1);
  EXPECT_EQ(s.x, 210);
  // Letting go of the tracker leaves the sprite where it was last placed.
  s.sprTracker.reset();
  // A link still in place would move the sprite to 510.
  tracker->x = 500;
  s.update(1.0 / 60);
  EXPECT_EQ(s.x, 210);
}

TEST_F(AttachedSprites, PicturesAndSheetAnimations) {
  AttachedSprite still("storymenu/revel");
  EXPECT_TRUE(still.getGraphic());
  EXPECT_FALSE(still.animation->curAnim());

  // Not looping: the idle plays once and rests on its last frame.
  AttachedSprite once("menucharacters/menu_bf", "bf menu confirm");
  ASSERT_TRUE(once.animation->curAnim());
  EXPECT_EQ(once.animation->curAnim()->name, "idle");
  EXPECT_FALSE(once.animation->curAnim()->looped);
  // Sixty steps make one second, about 24 frames at the sheet's rate, so the animation has to be
  // no longer than that to finish here.
  for (int i = 0; i < 60; ++i) once.update(1.0 / 60);
  EXPECT_TRUE(once.animation->getFinished());
  EXPECT_EQ(once.animation->curAnim()->curFrame(), once.animation->curAnim()->numFrames() - 1);

  AttachedSprite looping("menucharacters/menu_bf", "bf menu confirm", runtime::Dynamic(), true);
  for (int i = 0; i < 60; ++i) looping.update(1.0 / 60);
  EXPECT_FALSE(looping.animation->getFinished());
}

TEST_F(AttachedSprites, ScriptsMakeThemAndSetTheirTrackerByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.AttachedSprite");
  ASSERT_TRUE(cls);
  runtime::Dynamic made = cls->create({});
  ASSERT_TRUE(made.as<AttachedSprite>());
  made.set("sprTracker", runtime::Dynamic(static_cast<runtime::Object*>(tracker.get())));
  made.set("xAdd", runtime::Dynamic(1));
  // Zero elapsed time is enough, since the copying does not depend on it: x becomes 100 + 1.
  const runtime::Dynamic elapsed[] = {runtime::Dynamic(0.0)};
  made.call("update", elapsed);
  EXPECT_EQ(made.get("x").toFloat(), 101);
  EXPECT_TRUE(made.get("copyAlpha").truthy());
  EXPECT_FALSE(made.get("copyVisible").truthy());
}

}  // namespace
