// The song's notes on the play state, from charts the tests write (a step is 125 ms).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "states/play/ChartNotes.h"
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
  for (auto& n : p->unspawnNotes->all()) pieces += n->isSustainNote;
  EXPECT_EQ(pieces, states::ChartNotes::kMaxHoldPieces + 1 + 3);
  EXPECT_EQ(p->unspawnNotes->length(), pieces + 2);
}

TEST_F(SongNotesTest, ASheetWithoutTheFirstLanesEndPieceIsToldOnceNotPerPiece) {
  writeChart("holds", "[500, 0, 1000], [2000, 0, 1000], [3500, 0, 1000]");
  Ref<PlayState> p = play("holds");
  const auto told = std::count_if(traces.begin(), traces.end(),
                                  [](const std::string& t) { return t.find("pruple end hold") != std::string::npos; });
  EXPECT_LE(told, 1);
}

TEST_F(SongNotesTest, TheQueueIsInTimeOrderAndEqualTimesKeepChartOrder) {
  // Out of order, three notes at 500 ms (one a hold of two pieces) and a hold whose
  // pieces fall between later heads.
  writeChart("order", "[900, 1, 0], [500, 2, 0], [500, 0, 250], [300, 3, 300], [500, 3, 0], [450, 1, 0]");
  Ref<PlayState> p = play("order");
  std::vector<std::string> got;
  for (auto& n : p->unspawnNotes->all())
    got.push_back(std::to_string(int(n->strumTime)) + (n->isSustainNote ? "h" : "n") + std::to_string(n->noteData));
  const std::vector<std::string> expected = {"300n3", "300h3", "425h3", "450n1", "500n2", "500n0",
                                             "500h0", "500n3", "550h3", "625h0", "750h0", "900n1"};
  EXPECT_EQ(got, expected);
  // Every note made is kept to be unlinked with the state.
  ASSERT_EQ(p->chartNotes.size(), got.size());
  for (const auto& n : p->unspawnNotes->items)
    EXPECT_NE(std::find(p->chartNotes.begin(), p->chartNotes.end(), n), p->chartNotes.end());
}

}  // namespace
