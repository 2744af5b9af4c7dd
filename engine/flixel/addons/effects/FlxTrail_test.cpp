/*
 * Drives trails by hand with update() and compares each copy to the state its target had some
 * records earlier. Alpha, hidden copies and creation from a script are checked as well.
 */
#include <gtest/gtest.h>

#include "flixel/addons/effects/FlxTrail.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxSprite;
using flixel::addons::effects::FlxTrail;

TEST(Trail, CopiesFollowTheTargetsRecordedPlacesWithFallingAlpha) {
  auto target = runtime::make<FlxSprite>(0, 0);
  // The 40x10 sheet splits into four 10x10 frames, so frame numbers below wrap at 4.
  target->loadGraphic(runtime::Dynamic(runtime::make<openfl::display::BitmapData>(40, 10, true, 0xFFFFFFFF)), true, 10,
                      10);
  FlxTrail trail(target.get(), {}, 4, 2, 0.3, 0.069);
  ASSERT_EQ(trail.length(), 4);
  EXPECT_DOUBLE_EQ(trail.member(0)->getAlpha(), 0.3);
  EXPECT_NEAR(trail.member(3)->getAlpha(), 0.3 - 3 * 0.069, 1e-9);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(trail.member(i)->exists);

  // Every second update records the target: move it 10 pixels each time.
  for (int step = 1; step <= 5; ++step) {
    target->x = step * 10;
    target->showFrameIndex(step % 4);
    trail.update(1.0 / 60);
    trail.update(1.0 / 60);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(trail.member(i)->exists) << i;
    // Four copies hold the newest four records: copy 0 is at 50 and copy 3 at 20, while the record
    // at 10 has dropped out.
    EXPECT_DOUBLE_EQ(trail.member(i)->x, (5 - i) * 10) << i;
    EXPECT_EQ(trail.member(i)->frameIndex(), (5 - i) % 4) << i;
  }
}

TEST(Trail, CopiesThatWouldBeInvisibleAreNeverShown) {
  auto target = runtime::make<FlxSprite>();
  target->makeGraphic(4, 4);
  FlxTrail trail(target.get(), {}, 5, 1, 0.2, 0.1);
  // Alphas run 0.2, 0.1, 0, so the copy at index 2 is the first one killed.
  EXPECT_FALSE(trail.member(2)->alive);
  // Ten records are more than the five copies need, so a copy still hidden afterwards is not
  // merely waiting for its entry.
  for (int i = 0; i < 10; ++i) trail.update(1.0 / 60);
  EXPECT_TRUE(trail.member(1)->exists);
  EXPECT_FALSE(trail.member(2)->exists);
}

TEST(Trail, ScriptsMakeATrailWithTheDefaults) {
  auto target = runtime::make<FlxSprite>();
  target->makeGraphic(4, 4);
  runtime::Dynamic t = runtime::testing::construct(
      "flixel.addons.effects.FlxTrail", {runtime::Dynamic(target.get()), runtime::Dynamic(), runtime::Dynamic(4),
                                         runtime::Dynamic(24), runtime::Dynamic(0.3), runtime::Dynamic(0.069)});
  ASSERT_TRUE(t.as<FlxTrail>());
  EXPECT_EQ(t.get("length").toInt(), 4);
  EXPECT_EQ(t.get("delay").toInt(), 24);
}

}  // namespace
