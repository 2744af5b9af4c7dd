/*
 * Checks which picture an icon shows before and after an unlock, how it follows a tracker, and
 * that the registry can build one by class name. The picture tests unlock achievements through the
 * backend and then compare the icon's graphic with the one Paths returns for the expected key.
 * They therefore rely on Paths giving the same graphic object for a repeated key.
 */
#include "objects/AttachedAchievement.h"

#include <gtest/gtest.h>

#include "backend/Achievements.h"
#include "backend/Paths.h"
#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::AttachedAchievement;

class AchievementIcons : public states::testing::MenuGame {
 protected:
  static flixel::graphics::FlxGraphic* picture(const std::string& key) {
    return backend::Paths::image(key).as<flixel::graphics::FlxGraphic>();
  }
};

TEST_F(AchievementIcons, LockedThenUnlockedPictureAlwaysAtSevenTenths) {
  AttachedAchievement icon(5, 6, "ur_good");
  // Without this check, a picture that failed to load could be null on both sides of the
  // comparisons and still match.
  ASSERT_TRUE(picture("achievements/lockedachievement"));
  EXPECT_EQ(icon.getGraphic(), picture("achievements/lockedachievement"));
  EXPECT_EQ(icon.scale->x, 0.7);
  EXPECT_EQ(icon.x, 5);

  backend::Achievements::unlockAchievement("ur_bad");
  icon.changeAchievement("ur_bad");
  EXPECT_EQ(icon.tag, "ur_bad");
  EXPECT_EQ(icon.getGraphic(), picture("achievements/ur_bad"));
  EXPECT_EQ(icon.scale->x, 0.7) << "absolute, not 0.49";
  EXPECT_EQ(icon.scale->y, 0.7);
  EXPECT_DOUBLE_EQ(icon.getWidth(), icon.frameWidth * 0.7);

  // Unlocking later changes nothing until the owner reloads.
  backend::Achievements::unlockAchievement("ur_good");
  icon.changeAchievement("ur_good");
  EXPECT_EQ(icon.getGraphic(), picture("achievements/ur_good"));
  // This icon keeps one tag throughout, so the change of picture comes from the reload alone and
  // not from changeAchievement.
  AttachedAchievement later(0, 0, "toastie");
  backend::Achievements::unlockAchievement("toastie");
  EXPECT_EQ(later.getGraphic(), picture("achievements/lockedachievement"));
  later.reloadAchievementImage();
  EXPECT_EQ(later.getGraphic(), picture("achievements/toastie"));
}

TEST_F(AchievementIcons, FollowsItsTrackerInTheSameFrame) {
  AttachedAchievement icon(1, 2, "ur_good");
  icon.update(1.0 / 60);
  EXPECT_EQ(icon.x, 1);
  auto row = runtime::make<flixel::FlxSprite>(400, 300);
  icon.sprTracker = row;
  // The row moves before the icon updates, so an icon lagging one frame would fail at 410. The
  // last step expects -150, which shows that x is not clamped at the left edge.
  for (double x : {400.0, 410.0, -20.0}) {
    row->x = x;
    icon.update(1.0 / 60);
    EXPECT_EQ(icon.x, x - 130);
    EXPECT_EQ(icon.y, 325);
  }
}

TEST_F(AchievementIcons, ScriptsMakeThemByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.AttachedAchievement");
  ASSERT_TRUE(cls);
  // Arguments are matched by position to the registered x, y and name.
  const runtime::Dynamic args[] = {runtime::Dynamic(3), runtime::Dynamic(4), runtime::Dynamic("hype")};
  runtime::Dynamic made = cls->create(args);
  ASSERT_TRUE(made.as<AttachedAchievement>());
  EXPECT_EQ(made.get("tag").toString(), "hype");
  const runtime::Dynamic tag[] = {runtime::Dynamic("toastie")};
  made.call("changeAchievement", tag);
  EXPECT_EQ(made.as<AttachedAchievement>()->tag, "toastie");
}

}  // namespace
