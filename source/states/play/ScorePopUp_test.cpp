// The score pop-ups on the play state over a song of many hits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class ScorePopUpTest : public states::testing::PlayFixture {};

TEST_F(ScorePopUpTest, FinishedPopUpTweensAreLetGoWhileTheSongPlays) {
  // Forty player notes, one every quarter of a second, hit by the bot.
  std::string notes;
  for (int i = 0; i < 40; ++i)
    notes += (i ? ", [" : "[") + std::to_string(500 + 250 * i) + ", " + std::to_string(i % 4) + ", 0]";
  writeChart("many", notes);
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("many");
  until(500 + 250 * 39 + 100);
  EXPECT_EQ(p->combo, 40);
  // Each hit starts five fades; only the last few hits' fades can still be running.
  EXPECT_LT(p->trackedTimed(), 5u * 8);
}

}  // namespace
