// The built-in events: the name table and the character reading on their own, then on
// a play state with charts written by the tests into the fixture mod (120 beats a minute).
#include "states/play/PlayEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/Anon.h"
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

// The event reaches what a script's getProperty reaches: a sprite by its tag, a stored
// variable, a list element by "[i]"; a path through nothing is reported and the event
// still goes on to the scripts.
TEST_F(PlayEventsTest, SetPropertyWalksTheSamePathsAsTheScriptFunctions) {
  struct Case {
    const char* path;
    const char* value;
  } cases[] = {{"mySpr.alpha", "0.25"},
               {"strumLineNotes.members[1].alpha", "0.5"},
               {"stored.label", "from the chart"},
               {"boyfriend.idleSuffix", "-alt"},
               {"missing.alpha", "1"}};
  std::string events;
  for (const Case& c : cases)
    events += std::string(events.empty() ? "" : ", ") + R"([500, [["Set Property", ")" + c.path + R"(", ")" +
              c.value + R"("]]])";
  writeChart("paths", "[3000, 0, 0]", events);
  Ref<PlayState> p = play("paths");
  auto sprite = runtime::make<flixel::FlxSprite>();
  p->modchartSprites->set(Dynamic("mySpr"), Dynamic(sprite));
  auto stored = runtime::make<runtime::Anon>();
  p->variables->set(Dynamic("stored"), Dynamic(stored));
  until(600);
  EXPECT_DOUBLE_EQ(sprite->getAlpha(), 0.25);
  EXPECT_DOUBLE_EQ(p->strumLineNotes->member(1)->getAlpha(), 0.5);
  EXPECT_DOUBLE_EQ(p->strumLineNotes->member(0)->getAlpha(), 1);
  EXPECT_EQ(stored->getField("label").toString(), "from the chart");
  EXPECT_EQ(p->boyfriend->idleSuffix, "-alt");
  const long errors = std::count_if(traces.begin(), traces.end(), [](const std::string& t) {
    return t.find("ERROR (\"Set Property\" Event) - Null Object Reference") != std::string::npos;
  });
  EXPECT_EQ(errors, 1);
}

}  // namespace
