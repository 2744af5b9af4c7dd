/*
 * Checks both kinds of prop against the test content folder: one with an animation list and one
 * with only an image.
 */
#include "objects/BGSprite.h"

#include <gtest/gtest.h>

#include "tests/support/GameplayFixture.h"

namespace {

using objects::BGSprite;
using runtime::Dynamic;

class StageProps : public objects::testing::GameplayFolder {};

TEST_F(StageProps, AnimatedPropDancesItsFirstAnimation) {
  auto names = backend::Records::stringList({"idle bop", "cheer"});
  BGSprite prop(Dynamic("props/crowd"), 5, 6, 0.9, 0.8, Dynamic(names), true);
  EXPECT_EQ(prop.idleAnim.toString(), "idle bop");
  EXPECT_EQ(prop.animation->getName(), "idle bop");
  EXPECT_TRUE(prop.animation->getByName("cheer")->looped);
  EXPECT_EQ(prop.animation->getByName("cheer")->frameRate(), 24);
  EXPECT_EQ(prop.scrollFactor->x, 0.9);
  EXPECT_EQ(prop.scrollFactor->y, 0.8);
  EXPECT_TRUE(prop.active);
  // Another pose is played first, so the last check shows that dance() itself brings the idle one
  // back.
  prop.animation->play("cheer");
  prop.dance();
  EXPECT_EQ(prop.animation->getName(), "idle bop");
}

TEST_F(StageProps, StillPropsAreInactive) {
  BGSprite still(Dynamic("healthBar"));
  EXPECT_FALSE(still.active);
  EXPECT_EQ(still.frameWidth, 600);
  still.dance();
  EXPECT_EQ(still.animation->curAnim(), nullptr);
  // A null image leaves the prop without a graphic, and it is still inactive.
  BGSprite empty{Dynamic()};
  EXPECT_FALSE(empty.active);
  EXPECT_EQ(empty.getGraphic(), nullptr);
}

}  // namespace
