/*
 * Checks how an icon's name decides its image, offsets and smoothing, and how the icon follows a
 * tracker.
 */
#include "objects/HealthIcon.h"

#include <gtest/gtest.h>

#include "tests/support/GameplayFixture.h"

namespace {

using objects::HealthIcon;
using runtime::Dynamic;

class HealthIcons : public objects::testing::GameplayFolder {};

TEST_F(HealthIcons, FacesAndOffsetsFromTheImage) {
  struct Case {
    const char* name;
    int face;
    double offset;
  };
  // "bf" has its own image, "old" the older "icon-" form, anything else the fallback face.
  for (const Case& c : {Case{"bf", 180, 15}, Case{"old", 150, 0}, Case{"nobody", 150, 0}}) {
    HealthIcon icon(c.name);
    EXPECT_EQ(icon.frameWidth, c.face) << c.name;
    EXPECT_EQ(icon.frameHeight, c.face) << c.name;
    EXPECT_EQ(icon.iconOffsets->items, (std::vector<double>{c.offset, c.offset})) << c.name;
    EXPECT_EQ(icon.offset->x, c.offset) << c.name;
    EXPECT_EQ(icon.getCharacter(), c.name);
    EXPECT_EQ(icon.animation->getFrameIndex(), 0) << c.name;
    EXPECT_EQ(icon.numFrames(), 2) << c.name;
  }
}

TEST_F(HealthIcons, SameNameChangesNothingAndPixelIconsAreSharp) {
  HealthIcon icon("nobody", true);
  auto* frames = icon.getFrames();
  icon.changeIcon("nobody");
  // The same frames pointer shows that nothing was loaded again, although "nobody" is shown
  // through the fallback.
  EXPECT_EQ(icon.getFrames(), frames);
  EXPECT_TRUE(icon.animation->getByName("nobody")->flipX);  // a player icon is mirrored
  EXPECT_TRUE(icon.antialiasing);
  icon.changeIcon("senpai-pixel");
  EXPECT_FALSE(icon.antialiasing);
  EXPECT_FALSE(icon.isOldIcon);
  icon.changeIcon("bf-old");
  EXPECT_FALSE(icon.isOldIcon);  // only the constructor sets it
  EXPECT_TRUE(HealthIcon("bf-old").isOldIcon);
}

TEST_F(HealthIcons, FollowsItsTracker) {
  HealthIcon icon("bf");
  auto tracker = runtime::make<flixel::FlxSprite>(100, 200);
  tracker->makeGraphic(300, 10);
  icon.sprTracker = tracker;
  icon.update(0.016);
  // 100 + 300 + 12 = 412 across, and 200 - 30 = 170 down.
  EXPECT_EQ(icon.x, 412);
  EXPECT_EQ(icon.y, 170);
}

}  // namespace
