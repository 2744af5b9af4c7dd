// The built-in events: the name table and the character reading on their own, then on
// a play state with charts written by the tests into the fixture mod (120 beats a minute).
#include "states/PlayEvents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayEvents;
using states::PlayState;

TEST(PlayEvents, TheTableHoldsTheBuiltInEventsByTheirExactNames) {
  for (const char* name :
       {"Hey!", "Set GF Speed", "Add Camera Zoom", "Play Animation", "Camera Follow Pos", "Alt Idle Animation",
        "Screen Shake", "Change Character", "Change Scroll Speed", "Set Property", "Play Sound"})
    EXPECT_TRUE(PlayEvents::isBuiltIn(name)) << name;
  for (const char* name : {"hey!", "Kill Henchmen", "", "Set Property "})
    EXPECT_FALSE(PlayEvents::isBuiltIn(name)) << name;
}

TEST(PlayEvents, ACharacterIsNamedByWordOrByItsNumber) {
  struct Case {
    const char* who;
    int kind;
  } cases[] = {{"GF", 2}, {"girlfriend", 2}, {"Dad", 1}, {"opponent", 1}, {"0", 0},  {"1", 1},
               {"2", 2},  {"bf", 0},         {"x", 0},   {"Dad2", 0},     {" 2", 2}, {"5", 5}};
  for (const auto& c : cases) EXPECT_EQ(PlayEvents::characterKind(c.who), c.kind) << c.who;
}

class PlayEventsTest : public states::testing::PlayFixture {};

TEST_F(PlayEventsTest, ChangeCharacterPreloadsIntoTheMapItSwitchesFrom) {
  writeChart("swap", "[3000, 0, 0]", R"([500, [["Change Character", "1", "gf"], ["Change Character", "0", "dad"]]])");
  Ref<PlayState> p = play("swap");
  // Preloaded where the event will look: 1 is the opponent, 0 the player.
  EXPECT_TRUE(p->dadMap->exists(Dynamic("gf")));
  EXPECT_TRUE(p->boyfriendMap->exists(Dynamic("dad")));
  EXPECT_FALSE(p->gfMap->exists(Dynamic("gf")));
  auto* preloadedDad = p->dadMap->get(Dynamic("gf")).as<objects::Character>();
  until(600);
  EXPECT_EQ(p->dad->curCharacter, "gf");
  EXPECT_EQ(p->dad.get(), preloadedDad);  // the preloaded one, not a new load
  EXPECT_EQ(p->boyfriend->curCharacter, "dad");
}

TEST_F(PlayEventsTest, AScrollSpeedOfNothingStillLetsUnhitNotesMiss) {
  writeChart("still", "[1000, 0, 0], [9000, 1, 0]", R"([200, [["Change Scroll Speed", "0", "0"]]])");
  Ref<PlayState> p = play("still");
  until(300);
  EXPECT_GT(p->songSpeed, 0);
  EXPECT_TRUE(std::isfinite(p->noteKillOffset));
  until(6000);  // the note at 1000 ms is long gone; the song goes on to 9000 ms
  EXPECT_FALSE(p->endingSong);
  EXPECT_EQ(p->songMisses, 1);
}

}  // namespace
