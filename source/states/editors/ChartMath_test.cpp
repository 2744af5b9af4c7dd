/*
 * Checks the chart arithmetic on small charts parsed from JSON text, with no editor state needed.
 * The expected times follow from beats x 60000 / tempo and the expected pixels from the default
 * cell edge of 40, so a test that changed GRID_SIZE without putting it back would break the
 * sustain and cursor cases.
 */
#include "states/editors/ChartMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Json.h"

namespace {

using runtime::Dynamic;
using states::editors::ChartMath;

Dynamic chart(const char* text) { return runtime::Json::parseLenient(text); }

TEST(ChartMath, SectionStartsFollowTempoChangesFromTheirOwnSectionOn) {
  // A beat lasts 400 ms at 150, so section 0 takes 1600; section 1 takes 4 x 600 = 2400 at its own
  // 100 and ends at 4000.
  Dynamic c = chart(R"({"bpm": 150, "notes": [
      {"sectionBeats": 4}, {"sectionBeats": 4, "changeBPM": true, "bpm": 100}, {"sectionBeats": 4}]})");
  EXPECT_DOUBLE_EQ(ChartMath::sectionStartTime(c, 0), 0);
  EXPECT_DOUBLE_EQ(ChartMath::sectionStartTime(c, 1), 1600);
  EXPECT_DOUBLE_EQ(ChartMath::sectionStartTime(c, 2), 4000);
  EXPECT_DOUBLE_EQ(ChartMath::sectionStartTime(c, 1, 1), 4000);  // the end of the current section
  EXPECT_DOUBLE_EQ(ChartMath::sectionTempo(c, 2), 100);
  EXPECT_DOUBLE_EQ(ChartMath::sectionTempo(c, 0), 150);
}

TEST(ChartMath, MissingSectionsAndBeatsCountAsFourBeatsAndAddNoTime) {
  Dynamic c = chart(R"({"bpm": 120, "notes": [{"sectionBeats": 3}, null, {}]})");
  EXPECT_EQ(ChartMath::sectionBeats(c, 0), 3);
  EXPECT_EQ(ChartMath::sectionBeats(c, 1), 4);
  EXPECT_EQ(ChartMath::sectionBeats(c, 2), 4);
  EXPECT_EQ(ChartMath::sectionBeats(c, 40), 4);
  EXPECT_DOUBLE_EQ(ChartMath::sectionStartTime(c, 2), 1500);  // the null section adds nothing
}

TEST(ChartMath, AnUnusableTempoIsNeverDividedBy) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {0.0, -120.0, nan, inf}) {
    auto c = chart(R"({"notes": [{"sectionBeats": 4, "changeBPM": true}, {"sectionBeats": 4}]})");
    // Set after parsing, because JSON has no literal for NaN or infinity. With chart and section
    // both unusable, the tempo falls back to 100.
    c.set("bpm", Dynamic(bad));
    ChartMath::section(c, 0).set("bpm", Dynamic(bad));
    const double start = ChartMath::sectionStartTime(c, 2);
    EXPECT_TRUE(std::isfinite(start) && start > 0) << bad;
    EXPECT_DOUBLE_EQ(ChartMath::chartTempo(c), 100) << bad;
    EXPECT_GT(ChartMath::sectionTempo(c, 1), 0) << bad;
  }
}

TEST(ChartMath, GridRowsAndZoomReadOut) {
  EXPECT_EQ(ChartMath::gridRows(3, 0.25), 3);
  EXPECT_EQ(ChartMath::gridRows(4, 2), 32);
  EXPECT_EQ(ChartMath::gridRows(0.1, 0.25), 1);  // never a grid of no height
  struct {
    double factor;
    const char* text;
  } cases[] = {{0.25, "4 / 1"}, {0.5, "2 / 1"}, {1, "1 / 1"}, {2, "1 / 2"}, {12, "1 / 12"}, {24, "1 / 24"}};
  for (const auto& c : cases) EXPECT_EQ(ChartMath::zoomReadout(c.factor), c.text) << c.factor;
}

TEST(ChartMath, SustainBarsStartAtTheCellsMiddleAndHaveAMinimum) {
  const double step = 125;  // 120 beats per minute
  // 125 x 640 / 2000 is 40 pixels, plus 40 less half a cell is 60. A length of 1 gives 20, raised
  // to the minimum of 40; zoom 2 gives 80 + 80 - 20.
  EXPECT_EQ(ChartMath::sustainBarHeight(step, step, 1), 60);
  EXPECT_EQ(ChartMath::sustainBarHeight(1, step, 1), 40);
  EXPECT_EQ(ChartMath::sustainBarHeight(step, step, 2), 140);
}

TEST(ChartMath, TheCursorSnapsToTheDivisionInWorldPixels) {
  // A snap is 640 / division pixels: 40, 160, 3.33 and 80, so 79 at division 8 falls to 0.
  struct {
    int division;
    double mouse, y;
  } cases[] = {{16, 95, 80}, {4, 300, 160}, {192, 10, 40.0 / 12 * 3}, {8, 79, 0}};
  for (const auto& c : cases) EXPECT_NEAR(ChartMath::cursorY(c.mouse, c.division, false), c.y, 1e-9) << c.division;
  EXPECT_EQ(ChartMath::cursorY(95, 16, true), 95);  // Shift: free
}

TEST(ChartMath, SnapStepsGoOneSnapFromTheNearestSnapPoint) {
  // Division 16 makes 4 snaps per beat, 0.25 each; 2.1 at division 4 first goes to 2, then on to
  // 3.
  EXPECT_DOUBLE_EQ(ChartMath::snapBeat(2, 16, true), 2.25);
  EXPECT_DOUBLE_EQ(ChartMath::snapBeat(2, 16, false), 1.75);
  EXPECT_DOUBLE_EQ(ChartMath::snapBeat(2.1, 4, true), 3);
}

}  // namespace
