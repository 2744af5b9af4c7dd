// The player's presses on the play state, at the edges of the windows and the hit zone
// (fixture chart "tiny": the first player note at 500 ms, lane 0).
#include <gtest/gtest.h>

#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class PlayInputTest : public states::testing::PlayFixture {};

TEST_F(PlayInputTest, APressIsJudgedAtItsOwnTimeWithTheWindowsIncludingTheirEdges) {
  struct Case {
    double offset;
    const char* judgement;  // null: the press hits nothing
  } cases[] = {{-45, "sick"},  {45, "sick"},  {-46, "good"},   {46, "good"},
               {-160, "shit"}, {160, "shit"}, {-170, nullptr}, {170, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    Ref<PlayState> p = play("tiny");
    tapAt(500 + c.offset, 0);
    if (c.judgement) {
      EXPECT_EQ(hitsOf(c.judgement), 1);
      EXPECT_EQ(p->songHits, 1);
    } else {
      EXPECT_EQ(p->songHits, 0);
      EXPECT_EQ(p->combo, 0);
    }
    game->destroy();
    game.reset();
  }
}

}  // namespace
