/*
 * Makes the screen through the registry by its dotted name instead of its C++ type, then runs it
 * for a second on each side of four key taps. It passes when the same screen is still current at
 * the end.
 */
#include "states/AchievementsMenuState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

class AchievementsMenu : public states::testing::MenuGame {};

TEST_F(AchievementsMenu, MadeByNameItRunsAndIgnoresEveryKey) {
  const auto* cls = runtime::Registry::instance().findClass("states.AchievementsMenuState");
  ASSERT_TRUE(cls);
  runtime::Dynamic made = cls->create({});
  auto* menu = made.as<states::AchievementsMenuState>();
  ASSERT_TRUE(menu);
  start(runtime::Ref<flixel::FlxState>(menu));
  seconds(1);
  for (int key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_UP, SDLK_7}) tap(key);
  seconds(1);
  EXPECT_EQ(screenName(), "states.AchievementsMenuState");
}

}  // namespace
