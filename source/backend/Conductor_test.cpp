/*
 * Checks the song clock against values worked out by hand: conversions around tempo changes, the
 * map built from a chart, unusable tempos, hit judgement and access from scripts. Charts are given
 * as JSON text and go through mapBPMChanges(), after which the tests read the map directly or
 * convert times with it. Tests that convert times before a chart's first change also set the
 * tempo, because mapping does not.
 */
#include "backend/Conductor.h"

#include <cmath>
#include <limits>

#include "runtime/Json.h"
#include "runtime/Registry.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Conductor;
using runtime::Dynamic;

// The clock's statics are process-wide; every test starts from the defaults.
using SongClock = EmptyFolder;

TEST_F(SongClock, StartsAt100BeatsPerMinute) {
  EXPECT_EQ(Conductor::bpm, 100);
  EXPECT_EQ(Conductor::crochet, 600);
  EXPECT_EQ(Conductor::stepCrochet, 150);
  EXPECT_NEAR(Conductor::getStep(1000), 6.6666667, 1e-6);
  EXPECT_NEAR(Conductor::getBeat(1000), 1.6666667, 1e-6);
  EXPECT_EQ(Conductor::getBeatRounded(1000), 1);
  // Both times round down to 1000 ms before the division and give the same step.
  EXPECT_EQ(Conductor::getStepRounded(1000.75), Conductor::getStepRounded(1000));
  // Two steps of 150 ms before the start.
  EXPECT_EQ(Conductor::getStep(-300), -2);
  auto start = Conductor::getBPMFromSeconds(5000);
  EXPECT_EQ(start->bpm, 100);
  EXPECT_EQ(start->stepTime, 0);
}

TEST_F(SongClock, ConversionsAcrossSeveralTempoChanges) {
  // 120 bpm; section 2 slows to 60, section 4 speeds to 240, section 5 repeats 240.
  Dynamic chart = runtime::Json::parse(R"({"bpm": 120, "notes": [
      {"sectionBeats": 4}, {"changeBPM": true, "bpm": 60}, {},
      {"changeBPM": true, "bpm": 240}, {"changeBPM": true, "bpm": 240}, {}]})");
  Conductor::mapBPMChanges(chart);
  // Three sections ask for a change, but the last repeats the tempo in force and adds no record.
  ASSERT_EQ(Conductor::bpmChangeMap->items.size(), 2u);
  const auto& slow = *Conductor::bpmChangeMap->items[0];
  EXPECT_EQ(slow.stepTime, 16);
  EXPECT_EQ(slow.songTime, 2000);
  EXPECT_EQ(slow.bpm, 60);
  EXPECT_EQ(slow.stepCrochet, 250);
  const auto& fast = *Conductor::bpmChangeMap->items[1];
  EXPECT_EQ(fast.stepTime, 48);
  // Two sections pass at 60 bpm, the changed one and the plain one after it: 32 steps of 250 ms on
  // top of 2000.
  EXPECT_EQ(fast.songTime, 2000 + 32 * 250);
  // Needed for times before 2000, where no change applies and the current tempo counts. At the
  // default 100 bpm, time 1000 would be step 6.67 and not 8.
  Conductor::set_bpm(120);

  struct Case {
    double time, step;
  } cases[] = {{0, 0}, {1000, 8}, {1999, 15.992}, {2000, 16}, {2500, 18}, {10000, 48}, {10125, 50}, {-500, -4}};
  // The table is run in both directions. It has points on each side of a change, such as 1999 at
  // 15.992 with 125 ms steps and 2000 at exactly 16, and a time before the song.
  for (const auto& c : cases) {
    EXPECT_NEAR(Conductor::getStep(c.time), c.step, 1e-9) << c.time;
    EXPECT_NEAR(Conductor::beatToSeconds(c.step / 4), c.time, 1e-9) << c.step;
  }
  EXPECT_EQ(Conductor::beatToSeconds(5), 3000);
  EXPECT_EQ(Conductor::getCrotchetAtTime(2000), 1000);
  EXPECT_EQ(Conductor::getBPMFromStep(47)->bpm, 60);
  EXPECT_EQ(Conductor::getBPMFromSeconds(10000)->bpm, 240);
}

TEST_F(SongClock, SectionLengthsRoundHalvesUp) {
  Dynamic chart = runtime::Json::parse(R"({"bpm": 100, "notes": [
      {"sectionBeats": 2.125}, {"sectionBeats": 2.1}, {"sectionBeats": 0}, {"changeBPM": true, "bpm": 50}]})");
  Conductor::mapBPMChanges(chart);
  // 2.125 beats are 8.5 steps and round up to 9, 2.1 beats are 8.4 and round down to 8, and the
  // empty section adds nothing, so the change is at step 17.
  EXPECT_EQ(Conductor::bpmChangeMap->items.at(0)->stepTime, 9 + 8 + 0);
  EXPECT_EQ(Conductor::getSectionBeats(chart, 2), 0);
  EXPECT_EQ(Conductor::getSectionBeats(chart, 3), 4);
  // Indexes outside the list get the default length of four beats.
  EXPECT_EQ(Conductor::getSectionBeats(chart, 99), 4);
  EXPECT_EQ(Conductor::getSectionBeats(chart, -1), 4);
}

TEST_F(SongClock, UnusableTemposNeverMakeTimesEndless) {
  double inf = std::numeric_limits<double>::infinity();
  for (double bad : {0.0, -120.0, inf, std::nan("")}) {
    // The setter reports the tempo that stays in force, not the rejected one.
    EXPECT_EQ(Conductor::set_bpm(bad), 100);
    EXPECT_EQ(Conductor::stepCrochet, 150);
    EXPECT_EQ(Conductor::calculateCrochet(bad), 600);
  }
  // A change without "bpm" keeps the tempo; so do unusable ones.
  Dynamic chart = runtime::Json::parse(R"({"bpm": 120, "notes": [
      {}, {"changeBPM": true}, {"changeBPM": true, "bpm": 0}, {"changeBPM": true, "bpm": -5},
      {"changeBPM": true, "bpm": "fast"}, {"changeBPM": true, "bpm": 60}]})");
  Conductor::mapBPMChanges(chart);
  ASSERT_EQ(Conductor::bpmChangeMap->items.size(), 1u);
  // Five sections of four beats pass at 120 bpm, 2000 ms each, before the one valid change.
  EXPECT_EQ(Conductor::bpmChangeMap->items[0]->songTime, 5 * 2000);
  // Sections are counted from 0 in the message, so Section 2 is the third entry, the one with a
  // tempo of 0.
  EXPECT_TRUE(traced({"Section 2", "unusable tempo"}));
  // A chart whose own tempo is unusable runs at the clock's tempo.
  Conductor::mapBPMChanges(runtime::Json::parse(R"({"bpm": 0, "notes": [{}, {"changeBPM": true, "bpm": 50}]})"));
  // The clock is still at 100 bpm, so the first section takes 16 steps of 150 ms.
  EXPECT_EQ(Conductor::bpmChangeMap->items.at(0)->songTime, 16 * 150);
  EXPECT_TRUE(std::isfinite(Conductor::getStep(1e9)));
}

TEST_F(SongClock, MapIsReplacedNotCleared) {
  // Holding a reference keeps the old map alive, so its address cannot be reused and the pointer
  // comparison below means something.
  auto old = Conductor::bpmChangeMap;
  Conductor::mapBPMChanges(runtime::Json::parse(R"({"bpm": 100, "notes": [{"changeBPM": true, "bpm": 100}]})"));
  EXPECT_NE(old.get(), Conductor::bpmChangeMap.get());
  EXPECT_TRUE(Conductor::bpmChangeMap->items.empty());  // same tempo: no record
  EXPECT_TRUE(traced({"new BPM map BUDDY []"}));
}

TEST_F(SongClock, JudgementPicksTheFirstWindowThatHolds) {
  auto ratings = backend::Rating::loadDefault();
  // The first three windows become 45, 90 and 135. The fourth rating keeps its own, because the
  // last entry is chosen without a check: that is why 135.1 and 1e9 both end there.
  for (int i = 0; i < 3; ++i) ratings->items[i]->hitWindow = Dynamic(45 * (i + 1));
  struct Case {
    double difference;
    const char* name;
  } cases[] = {{0, "sick"}, {45, "sick"}, {45.5, "good"}, {135, "bad"}, {135.1, "shit"}, {1e9, "shit"}};
  for (const auto& c : cases) EXPECT_EQ(Conductor::judgeNote(ratings->items, c.difference)->name, c.name);
  ratings->items[0]->hitWindow = Dynamic();  // passed over
  EXPECT_EQ(Conductor::judgeNote(ratings->items, 10)->name, "good");
  // A list of one has no window to test, so even a perfect hit gets that rating.
  EXPECT_EQ(Conductor::judgeNote({ratings->items[3]}, 0)->name, "shit");
  EXPECT_EQ(Conductor::judgeNote({}, 0), nullptr);
}

TEST_F(SongClock, ScriptWritesOfBpmRunTheSetter) {
  const auto* cls = runtime::Registry::instance().findClass("backend.Conductor");
  ASSERT_NE(cls, nullptr);
  // The write goes through the registered property, as a script's would. If it only stored the
  // number, crochet would stay at 600.
  cls->findStatic("bpm")->set(nullptr, Dynamic(120));
  EXPECT_EQ(Conductor::crochet, 500);
  Dynamic args[] = {Dynamic(1000)};
  // At 120 bpm a step lasts 125 ms, so 1000 ms is step 8.
  EXPECT_EQ(cls->findStatic("getStep")->call(nullptr, args).toFloat(), 8);
  EXPECT_EQ(cls->findStatic("getBPMFromSeconds")->call(nullptr, args).get("bpm").toFloat(), 120);
}

}  // namespace
