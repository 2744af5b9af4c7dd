// The song's notes on the play state, from charts the tests write (a step is 125 ms).
#include <gtest/gtest.h>

#include <algorithm>

#include "states/ChartNotes.h"
#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class SongNotesTest : public states::testing::PlayFixture {};

TEST_F(SongNotesTest, AHugeHoldIsCutToABoundedNumberOfPieces) {
  writeChart("longhold", "[500, 0, 15000000], [1000, 1, 250]");
  Ref<PlayState> p = play("longhold");
  int pieces = 0;
  for (auto& n : p->unspawnNotes->items) pieces += n->isSustainNote;
  // The first hold asks for 15000000 / 125 = 120000 steps and is cut to the limit plus one; the
  // second has 250 / 125 = 2 steps and gives 2 + 1 = 3 pieces.
  EXPECT_EQ(pieces, states::ChartNotes::kMaxHoldPieces + 1 + 3);
  // The 2 are the notes that start each hold, which aren't sustain pieces.
  EXPECT_EQ(p->unspawnNotes->length(), pieces + 2);
}

TEST_F(SongNotesTest, ASheetWithoutTheFirstLanesEndPieceIsToldOnceNotPerPiece) {
  writeChart("holds", "[500, 0, 1000], [2000, 0, 1000], [3500, 0, 1000]");
  Ref<PlayState> p = play("holds");
  const auto told = std::count_if(traces.begin(), traces.end(),
                                  [](const std::string& t) { return t.find("pruple end hold") != std::string::npos; });
  EXPECT_LE(told, 1);
}

}  // namespace
