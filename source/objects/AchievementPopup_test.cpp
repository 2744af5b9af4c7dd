#include "objects/AchievementPopup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backend/Achievements.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::AchievementPopup;
using runtime::Dynamic;

class AchievementPopups : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    start(runtime::make<flixel::FlxState>());
  }
  runtime::Ref<AchievementPopup> shown(const std::string& tag, const runtime::Ref<flixel::FlxCamera>& camera = {}) {
    auto popup = runtime::make<AchievementPopup>(tag, camera);
    flixel::FlxG::state()->add(popup.get());
    return popup;
  }
  Dynamic counter(int& calls) {
    return Dynamic(runtime::makeFunction([&calls](runtime::Args) {
      ++calls;
      return Dynamic();
    }));
  }
  static flixel::text::FlxText* textOf(AchievementPopup& p, int i) {
    return dynamic_cast<flixel::text::FlxText*>(p.member(i));
  }
};

TEST_F(AchievementPopups, FadesInStaysFadesOutThenReportsOnce) {
  auto popup = shown("ur_bad");
  EXPECT_EQ(popup->getAlpha(), 0);
  int calls = 0;
  seconds(0.25);
  EXPECT_GT(popup->getAlpha(), 0);
  EXPECT_LT(popup->getAlpha(), 1);
  popup->onFinish = counter(calls);  // set after creation, still called
  seconds(0.35);
  EXPECT_EQ(popup->getAlpha(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(popup->member(i)->getAlpha(), 1);
  seconds(2.3);  // 2.9 s
  EXPECT_EQ(popup->getAlpha(), 1);
  EXPECT_TRUE(popup->alphaTween);
  seconds(0.35);  // 3.25 s
  EXPECT_GT(popup->getAlpha(), 0);
  EXPECT_LT(popup->getAlpha(), 1);
  EXPECT_EQ(calls, 0);
  seconds(0.35);  // 3.6 s
  EXPECT_EQ(popup->getAlpha(), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(popup->alphaTween);
  seconds(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(popup->exists) << "the owner takes it out";
  EXPECT_EQ(popup->x, 0);
}

TEST_F(AchievementPopups, WithoutHookItStaysInvisible) {
  auto popup = shown("ur_good");
  seconds(4);
  EXPECT_EQ(popup->getAlpha(), 0);
  EXPECT_FALSE(popup->alphaTween);
}

TEST_F(AchievementPopups, DestroyedWhileShownNeverReports) {
  auto popup = shown("ur_bad");
  int calls = 0;
  popup->onFinish = counter(calls);
  seconds(1.5);
  flixel::FlxG::state()->remove(popup.get());
  popup->destroy();
  EXPECT_FALSE(popup->alphaTween);
  seconds(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(AchievementPopups, ReplacingTheTweenByNameLeavesTheFadeRunning) {
  auto popup = shown("ur_bad");
  int calls = 0;
  popup->onFinish = counter(calls);
  seconds(1);
  Dynamic self(static_cast<runtime::Object*>(popup.get()));
  self.set("alphaTween", Dynamic());
  EXPECT_FALSE(popup->alphaTween);
  seconds(2.7);  // 3.7 s
  EXPECT_EQ(popup->getAlpha(), 0);
  EXPECT_EQ(calls, 1);

  // Destroying a pop-up whose tween reference was dropped cannot stop that tween; the
  // fade then runs on over the destroyed box and must not trip over it.
  auto dropped = shown("ur_good");
  dropped->alphaTween.reset();
  seconds(1);
  flixel::FlxG::state()->remove(dropped.get());
  dropped->destroy();
  seconds(3);
  EXPECT_FALSE(dropped->exists);
}

TEST_F(AchievementPopups, BoxLayoutFromTheAchievementList) {
  auto popup = shown("ur_bad");
  ASSERT_EQ(popup->length(), 4);
  auto* box = popup->member(0);
  auto* icon = popup->member(3);
  EXPECT_EQ(box->x, 60);
  EXPECT_EQ(box->getWidth(), 420);
  EXPECT_EQ(box->getHeight(), 120);
  EXPECT_EQ(icon->x, 70);
  EXPECT_EQ(icon->y, 60);
  ASSERT_TRUE(icon->getGraphic());
  EXPECT_EQ(icon->getWidth(), static_cast<int>(icon->frameWidth * 2.0 / 3));
  const int index = backend::Achievements::getAchievementIndex("ur_bad");
  auto* entry = backend::Achievements::achievementsStuff->at(index).as<runtime::ArrayBase>();
  ASSERT_TRUE(textOf(*popup, 1) && textOf(*popup, 2));
  EXPECT_EQ(textOf(*popup, 1)->getText(), entry->at(0).toString());
  EXPECT_EQ(textOf(*popup, 2)->getText(), entry->at(1).toString());
  EXPECT_EQ(textOf(*popup, 1)->x, icon->x + icon->getWidth() + 20);
  EXPECT_EQ(textOf(*popup, 1)->y, 76);
  EXPECT_EQ(textOf(*popup, 2)->y, 108);

  // A tag the list does not hold still gets a box naming it.
  auto unknown = shown("no_such_medal");
  ASSERT_TRUE(textOf(*unknown, 1));
  EXPECT_EQ(textOf(*unknown, 1)->getText(), "no_such_medal");
  EXPECT_EQ(textOf(*unknown, 2)->getText(), "");
  EXPECT_TRUE(traced("no_such_medal"));
}

TEST_F(AchievementPopups, DrawsOnTheGivenCameraOrTheDefaults) {
  auto own = runtime::make<flixel::FlxCamera>();
  auto popup = shown("ur_bad", own);
  for (int i = 0; i < 4; ++i) {
    auto list = popup->member(i)->getCameras();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 1);
    EXPECT_EQ(list->at(0).asObject(), own.get());
  }
  auto defaults = shown("ur_bad");
  const auto& expected = flixel::FlxG::cameras().defaults->items;
  ASSERT_FALSE(expected.empty());
  for (int i = 0; i < 4; ++i) {
    auto list = defaults->member(i)->getCameras();
    ASSERT_EQ(list->length(), static_cast<int>(expected.size()));
    EXPECT_EQ(list->at(0).asObject(), expected[0].get());
  }
}

TEST_F(AchievementPopups, MakingOneWritesTheSaveAtOnce) {
  backend::Achievements::unlockAchievement("ur_bad");
  auto popup = runtime::make<AchievementPopup>("ur_bad");
  std::ifstream in(saveFile("bopkin"));
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("ur_bad"), std::string::npos);
}

TEST_F(AchievementPopups, ScriptsMakeThemByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.AchievementPopup");
  ASSERT_TRUE(cls);
  auto own = runtime::make<flixel::FlxCamera>();
  const Dynamic args[] = {Dynamic("ur_good"), Dynamic(static_cast<runtime::Object*>(own.get()))};
  Dynamic made = cls->create(args);
  ASSERT_TRUE(made.as<AchievementPopup>());
  EXPECT_TRUE(made.get("alphaTween").asObject());
  made.call("destroy", {});
  EXPECT_TRUE(made.get("alphaTween").isNull());
}

}  // namespace
