/*
 * Checks the achievement statics against a fake save and a fake asset engine: table lookups, the
 * names at fixed indexes, unlocking with its sound, and loading. The load test runs
 * loadAchievements three times on the same statics, so its steps depend on their order.
 */
#include "backend/Achievements.h"

#include "runtime/Json.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Achievements;
using runtime::Dynamic;

// GoogleTest builds a new fixture for each test, so the recorded sounds and the save's flush count
// start afresh.
class AchievementList : public EmptyFolder {
 protected:
  FakeSave save;
  FakeAssetEngine engine;
};

TEST_F(AchievementList, TableLookups) {
  // Sixteen rows make 15 the last valid index, which the "debugger" lookups below use.
  EXPECT_EQ(Achievements::achievementsStuff->length(), 16);
  EXPECT_EQ(Achievements::getAchievementIndex("quintern_night_play"), 0);
  EXPECT_EQ(Achievements::getAchievementIndex("debugger"), 15);
  EXPECT_EQ(Achievements::getAchievementIndex("nope"), -1);
  Dynamic debugger = Achievements::achievementsStuff->at(15);
  EXPECT_EQ(debugger.get("length").toInt(), 4);
  EXPECT_EQ(runtime::Json::stringify(debugger),
            R"(["Debugger","Beat the \"Test\" Stage from the Chart Editor.","debugger",true])");
}

// Week n stands at index n here, because index 0 holds the Quintern Night entry.
TEST_F(AchievementList, TheWeekAchievementsKeepTheirNames) {
  const std::pair<int, const char*> names[] = {{1, "She Calls Me Daddy Too"}, {2, "No More Tricks"},
                                               {3, "Call Me The Hitman"},     {4, "Lady Killer"},
                                               {5, "Missless Christmas"},     {6, "Highscore!!"}};
  for (const auto& [index, name] : names)
    EXPECT_EQ(Achievements::achievementsStuff->at(index).as<runtime::ArrayBase>()->at(0).toString(), name);
}

TEST_F(AchievementList, UnlockStoresTheTagAndPlaysTheConfirmSound) {
  write("assets/sounds/confirmMenu.ogg", "ogg");
  EXPECT_FALSE(Achievements::isAchievementUnlocked("hype"));
  Achievements::unlockAchievement("hype");
  Achievements::unlockAchievement("hype");
  Achievements::unlockAchievement("not_in_the_table");
  EXPECT_TRUE(Achievements::isAchievementUnlocked("hype"));
  EXPECT_TRUE(Achievements::isAchievementUnlocked("not_in_the_table"));
  // Three unlocks with two distinct tags: the map holds 2 entries while the engine has heard 3
  // sounds.
  EXPECT_EQ(Achievements::achievementsMap->size(), 2);
  ASSERT_EQ(engine.played.size(), 3u);
  EXPECT_EQ(engine.played[0].first.get("path").toString(), "./assets/sounds/confirmMenu.ogg");
  EXPECT_DOUBLE_EQ(engine.played[0].second, 0.7);
  EXPECT_EQ(save.flushes, 0);  // the settings save writes it later
}

TEST_F(AchievementList, LoadReadsTheSetAndOnlyAZeroCounter) {
  save.data->setField("achievementsMap", runtime::Json::parse(R"({"ur_good": true, "toastie": "yes"})"));
  save.data->setField("henchmenDeath", Dynamic(7));
  // A non-zero counter must survive the load, so the saved 7 is ignored until the counter is set
  // back to 0 below.
  Achievements::henchmenDeath = 3;
  Achievements::loadAchievements();
  EXPECT_EQ(Achievements::henchmenDeath, 3);
  EXPECT_TRUE(Achievements::isAchievementUnlocked("ur_good"));
  EXPECT_FALSE(Achievements::isAchievementUnlocked("toastie"));  // edited to a text: ignored
  Achievements::henchmenDeath = 0;
  Achievements::loadAchievements();
  EXPECT_EQ(Achievements::henchmenDeath, 7);
  // Wrong types leave the statics as they were.
  save.data->setField("achievementsMap", Dynamic(12));
  save.data->setField("henchmenDeath", Dynamic("many"));
  // Zero again, so that the load gets as far as checking the saved text instead of skipping the
  // counter.
  Achievements::henchmenDeath = 0;
  Achievements::loadAchievements();
  // Still unlocked from the earlier loads, as a rejected set does not replace the map.
  EXPECT_TRUE(Achievements::isAchievementUnlocked("ur_good"));
  EXPECT_EQ(Achievements::henchmenDeath, 0);
  EXPECT_TRUE(traced({"achievementsMap", "not a map"}));
}

}  // namespace
