/*
 * Checks that the text and its separate letter sprites follow a tracker together, that the
 * constructor's scale and bold settings take effect, and that the registry can build the class.
 * Letters are checked as well as the text itself, because each has its own position, alpha and
 * scale.
 */
#include "objects/AttachedText.h"

#include <gtest/gtest.h>

#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::AttachedText;

class AttachedTexts : public states::testing::MenuGame {
 protected:
  runtime::Ref<flixel::FlxSprite> tracker = runtime::make<flixel::FlxSprite>(100, 50);
};

TEST_F(AttachedTexts, FollowsWithItsLettersAndCopiesVisibility) {
  AttachedText t("on", 10, -5);
  ASSERT_EQ(t.letters->length(), 2);
  // The gap is measured before any move, so the later check needs no knowledge of the font's
  // widths.
  const double letterDx = t.letters->items[1]->x - t.x;
  t.update(1.0 / 60);
  EXPECT_EQ(t.x, 0) << "no tracker, no move";
  t.sprTracker = tracker;
  tracker->visible = false;
  tracker->setAlpha(0.5);
  t.update(1.0 / 60);
  EXPECT_EQ(t.x, 110);
  EXPECT_EQ(t.y, 45);
  EXPECT_DOUBLE_EQ(t.letters->items[1]->x, 110 + letterDx);
  EXPECT_FALSE(t.visible);
  EXPECT_EQ(t.getAlpha(), 1) << "alpha is copied only when asked";
  t.copyAlpha = true;
  t.update(1.0 / 60);
  EXPECT_DOUBLE_EQ(t.getAlpha(), 0.5);
  // The text's alpha must reach the letters, not just the parent.
  EXPECT_DOUBLE_EQ(t.letters->items[0]->getAlpha(), 0.5);
  EXPECT_FALSE(t.isMenuItem);
}

TEST_F(AttachedTexts, ScaleAndFaceFromTheConstructor) {
  AttachedText t("abc", 0, 0, true, 0.8);
  EXPECT_TRUE(t.bold);
  EXPECT_EQ(t.scaleX, 0.8);
  EXPECT_EQ(t.scaleY, 0.8);
  EXPECT_EQ(t.letters->items[0]->scale->x, 0.8);
  EXPECT_EQ(t.letters->items[0]->scale->y, 0.8);
}

TEST_F(AttachedTexts, ScriptsMakeThemByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.AttachedText");
  ASSERT_TRUE(cls);
  // Text, offsetX and offsetY are given; bold and scale fall back to the registered defaults,
  // hence the scale of 1 below.
  const runtime::Dynamic args[] = {runtime::Dynamic("x"), runtime::Dynamic(4), runtime::Dynamic(2)};
  runtime::Dynamic made = cls->create(args);
  ASSERT_TRUE(made.as<AttachedText>());
  EXPECT_EQ(made.get("offsetX").toFloat(), 4);
  EXPECT_EQ(made.as<AttachedText>()->scaleX, 1);
  EXPECT_TRUE(made.get("copyVisible").truthy());
  EXPECT_TRUE(cls->create({}).as<AttachedText>());
}

}  // namespace
