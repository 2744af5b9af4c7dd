/*
 * Checks the chart reader on small charts written as JSON: how lanes, sides and types are decoded,
 * which entries are dropped and which of those are reported, and how holds are cut and divided.
 * The helpers build the chart record and run the reader with a tiny note-type list, collecting the
 * skip messages when a test asks for them.
 */
#include "states/play/ChartNotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/Json.h"

namespace {

using runtime::Dynamic;
using states::ChartNote;
using states::ChartNotes;

Dynamic chart(const char* sections) { return runtime::Json::parse(std::string("{\"notes\": ") + sections + "}"); }
std::vector<ChartNote> read(const Dynamic& song, double songLength = 0, std::vector<std::string>* told = nullptr) {
  // The type list knows only number 3, so another number resolves to null.
  auto typeAt = [](int i) { return i == 3 ? Dynamic("Hurt Note") : Dynamic(); };
  return ChartNotes::read(song, typeAt, songLength, [&](const std::string& line) {
    if (told) told->push_back(line);
  });
}

TEST(ChartNotes, LanesSidesAndTypesOfEachEntryInChartOrder) {
  // Lane 6 in the second section folds to 2 and goes to the player, as mustHit is false there. It
  // is also above 3, so the gfSection flag does not apply to it.
  auto notes = read(chart(R"([
    {"mustHitSection": true, "sectionNotes": [[500, 0, 0], [600, 5, 0, "Alt Animation"]]},
    {"mustHitSection": false, "gfSection": true, "sectionNotes": [[700, 2, 0, 3], [800, 6], [900, 1, 0, 9]]}
  ])"));
  ASSERT_EQ(notes.size(), 5u);
  struct Want {
    double time;
    int lane;
    bool player, gf;
  } want[] = {{500, 0, true, false},
              {600, 1, false, false},
              {700, 2, false, true},
              {800, 2, true, false},
              {900, 1, false, true}};
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(notes[i].strumTime, want[i].time);
    EXPECT_EQ(notes[i].lane, want[i].lane);
    EXPECT_EQ(notes[i].mustPress, want[i].player);
    EXPECT_EQ(notes[i].gfNote, want[i].gf);
  }
  EXPECT_EQ(notes[1].type.toString(), "Alt Animation");
  EXPECT_EQ(notes[2].namedType.toString(), "Hurt Note");  // by its number in the list
  EXPECT_TRUE(notes[4].namedType.isNull());               // no ninth type
}

TEST(ChartNotes, EntriesThatAreNotNotesAreLeftOutAndALaneOutsideIsTold) {
  std::vector<std::string> told;
  // The one-element row, the text and the null are dropped silently; only lanes 9 and -1 produce a
  // message. Sections without a note list add nothing.
  auto notes = read(chart(R"([{"sectionNotes": [[100], "x", null, [200, 9], [300, -1], [400, 3]]}, {}, 5])"), 0, &told);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_DOUBLE_EQ(notes[0].strumTime, 400);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0].find("lane 9"), std::string::npos);
}

TEST(ChartNotes, OnlyAWholeNumberInRangeIsALane) {
  // Each of these is skipped with a line naming it; only 7 and 4.0 are played.
  std::vector<std::string> told;
  // The first lane is 2^40, whose low 32 bits are zero: cut down to an int it could pass for lane
  // 0. The text "2" is refused because it is not a number.
  auto notes = read(chart(R"([{"mustHitSection": true, "sectionNotes": [
    [100, 1099511627776], [200, 1.7], [300, 99], [400, -7], [500, "2"], [600, 7.5], [700, 7], [800, 4.0]]}])"),
                    0, &told);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].lane, 3);
  EXPECT_FALSE(notes[0].mustPress);
  EXPECT_EQ(notes[1].lane, 0);
  ASSERT_EQ(told.size(), 6u);
  for (const char* lane : {"1099511627776", "1.7", "99", "-7", "2", "7.5"})
    EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                            [&](const std::string& t) { return t.find(std::string("lane ") + lane + " ") != std::string::npos; }))
        << lane;
}

TEST(ChartNotes, AHoldNeverReachesPastTheSongsEnd) {
  // With the song ending at 10000, the hold at 1000 may last 9000 at most; the one at 2000 fits
  // and stays 500.
  auto notes = read(
      chart(R"([{"sectionNotes": [[1000, 0, 15000000], [2000, 1, 500], [3000, 2, 1e308], [9500, 3, 900]]}])"), 10000);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_DOUBLE_EQ(notes[0].sustainLength, 9000);
  EXPECT_DOUBLE_EQ(notes[1].sustainLength, 500);
  EXPECT_DOUBLE_EQ(notes[2].sustainLength, 7000);
  EXPECT_DOUBLE_EQ(notes[3].sustainLength, 500);
}

TEST(ChartNotes, HoldPiecesOnePerStepAndOneMoreWithinABound) {
  // Just under one step gives no pieces and exactly one step gives two, so a result of 1 does not
  // occur. Zero step and NaN length must give 0.
  struct Case {
    double length, step;
    int pieces;
  } cases[] = {{0, 125, 0},
               {124, 125, 0},
               {125, 125, 2},
               {250, 125, 3},
               {-50, 125, 0},
               {250, 0, 0},
               {1.5e7, 125, ChartNotes::kMaxHoldPieces + 1},
               {1e308, 1, ChartNotes::kMaxHoldPieces + 1},
               {std::nan(""), 125, 0}};
  for (const auto& c : cases) EXPECT_EQ(ChartNotes::holdPieces(c.length, c.step), c.pieces) << c.length;
}

}  // namespace
