#include "backend/MusicBeatState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/Conductor.h"
#include "backend/CustomFadeTransition.h"
#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxG.h"
#include "runtime/Json.h"
#include "tests/support/ShellGame.h"

namespace {

using backend::BeatClock;
using backend::Conductor;
using backend::MusicBeatState;
using backend::MusicBeatSubstate;
using runtime::Dynamic;

// Writes each hook with the count it saw: "step 4", "beat 1", "section 2".
template <class Base>
class Hooks : public Base {
 public:
  void stepHit() override {
    log.push_back("step " + std::to_string(this->curStep));
    Base::stepHit();
  }
  void beatHit() override {
    log.push_back("beat " + std::to_string(this->curBeat));
    Base::beatHit();
  }
  void sectionHit() override {
    log.push_back("section " + std::to_string(this->curSection));
    Base::sectionHit();
  }
  // One frame at a song position.
  std::vector<std::string> at(double ms) {
    log.clear();
    Conductor::songPosition = ms;
    this->update(1.0 / 60);
    return log;
  }
  std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

class BeatClockTest : public ShellGame {
 protected:
  void SetUp() override {
    ShellGame::SetUp();
    backend::ClientPrefs::data = runtime::make<backend::SaveVariables>();
    Conductor::set_bpm(100);  // 150 ms a step
    Conductor::bpmChangeMap = runtime::make<Conductor::ChangeMap>();
    Conductor::songPosition = 0;
    savedChart_ = BeatClock::chart;
    BeatClock::chart = [this] { return chart_; };
  }
  void TearDown() override {
    BeatClock::chart = savedChart_;
    Conductor::songPosition = 0;
    ShellGame::TearDown();
  }
  // A chart of sections with these beat counts (a negative count: no such key).
  void useSections(const std::vector<double>& beats) {
    std::string text = "{\"notes\": [";
    for (size_t i = 0; i < beats.size(); ++i)
      text += (i ? "," : "") +
              (beats[i] < 0 ? std::string("{}") : "{\"sectionBeats\": " + runtime::numberToString(beats[i]) + "}");
    chart_ = runtime::Json::parse(text + "]}");
  }
  static double stepTime(int step) { return step * 150.0; }
  Dynamic chart_;
  std::function<Dynamic()> savedChart_;
};

TEST_F(BeatClockTest, StepsAndBeatsFromTheSongClock) {
  auto state = runtime::make<Hooks<MusicBeatState>>();
  Conductor::songPosition = 1000;
  state->updateCurStep();
  state->updateBeat();
  EXPECT_NEAR(state->curDecStep, 6.6666667, 1e-6);
  EXPECT_EQ(state->curStep, 6);
  EXPECT_EQ(state->curBeat, 1);
  EXPECT_NEAR(state->curDecBeat, 1.6666667, 1e-6);
  Conductor::songPosition = -400;
  state->updateCurStep();
  state->updateBeat();
  EXPECT_EQ(state->curStep, -3);
  EXPECT_EQ(state->curBeat, -1);
  // A note offset moves every boundary later.
  backend::ClientPrefs::data->noteOffset = 20;
  Conductor::songPosition = 169;
  state->updateCurStep();
  EXPECT_EQ(state->curStep, 0);
  Conductor::songPosition = 170;
  state->updateCurStep();
  EXPECT_EQ(state->curStep, 1);
}

TEST_F(BeatClockTest, HooksOfOneFrameWithoutAChart) {
  auto state = runtime::make<Hooks<MusicBeatState>>();
  EXPECT_EQ(state->at(-300), Strings{});  // step -2: no hook below 1
  EXPECT_EQ(state->at(0), Strings{});     // reaching 0 raises nothing
  EXPECT_EQ(state->at(stepTime(1)), Strings{"step 1"});
  EXPECT_EQ(state->at(stepTime(3)), Strings{"step 3"});
  EXPECT_EQ(state->at(stepTime(9)), Strings{"step 9"});  // beats crossed in between are not raised
  EXPECT_EQ(state->at(stepTime(3)), Strings{"step 3"});
  EXPECT_EQ(state->at(stepTime(8)), (Strings{"step 8", "beat 2"}));
  EXPECT_EQ(state->at(stepTime(8) + 10), Strings{});
  EXPECT_EQ(state->curSection, 0);
  EXPECT_EQ(state->stepsToDo, 0);
}

TEST_F(BeatClockTest, SectionsForwardAndBack) {
  useSections({4, 4, 4});
  auto state = runtime::make<Hooks<MusicBeatState>>();
  state->at(stepTime(15));
  EXPECT_EQ(state->at(stepTime(16)), (Strings{"step 16", "beat 4", "section 1"}));
  EXPECT_EQ(state->stepsToDo, 32);

  auto jumper = runtime::make<Hooks<MusicBeatState>>();
  jumper->at(stepTime(10));
  EXPECT_EQ(jumper->at(stepTime(40)), (Strings{"step 40", "beat 10", "section 1", "section 2"}));
  EXPECT_EQ(jumper->stepsToDo, 48);
  // Going back into an earlier section raises nothing...
  EXPECT_EQ(jumper->at(stepTime(20)), (Strings{"step 20", "beat 5"}));
  EXPECT_EQ(jumper->curSection, 1);
  EXPECT_EQ(jumper->stepsToDo, 32);
  // ...unless the count had been moved back below it.
  jumper->at(stepTime(40));
  jumper->curSection = 0;
  EXPECT_EQ(jumper->at(stepTime(20)), (Strings{"step 20", "beat 5", "section 1"}));
}

TEST_F(BeatClockTest, SectionLengthsRoundHalfUpAndMissingCountsAsFour) {
  useSections({3.5, 2.625, -1});
  auto state = runtime::make<Hooks<MusicBeatState>>();
  EXPECT_EQ(state->getBeatsOnSection(), 3.5);
  state->at(stepTime(1));
  EXPECT_EQ(state->stepsToDo, 14);
  state->at(stepTime(14));
  EXPECT_EQ(state->stepsToDo, 25);  // 14 + 11
  state->at(stepTime(25));
  EXPECT_EQ(state->getBeatsOnSection(), 4);  // no sectionBeats
  EXPECT_EQ(state->stepsToDo, 41);
  state->at(stepTime(41));
  EXPECT_EQ(state->getBeatsOnSection(), 4);  // past the chart
  EXPECT_EQ(state->curSection, 3);
  // A length that is no number counts as 4 beats rather than stalling the count.
  chart_ = runtime::Json::parse(R"({"notes": [{"sectionBeats": 1e300}]})");
  auto huge = runtime::make<Hooks<MusicBeatState>>();
  huge->at(stepTime(20));
  EXPECT_EQ(huge->curSection, 1);
}

TEST_F(BeatClockTest, StepsFollowTempoChanges) {
  // 100 bpm (150 ms a step) for one section, then 200 bpm (75 ms a step).
  chart_ = runtime::Json::parse(R"({"bpm": 100, "notes": [{"sectionBeats": 4}, {"changeBPM": true, "bpm": 200}]})");
  Conductor::mapBPMChanges(chart_);
  auto state = runtime::make<Hooks<MusicBeatState>>();
  state->at(2399);
  EXPECT_EQ(state->curStep, 15);
  EXPECT_EQ(state->at(2400), (Strings{"step 16", "beat 4", "section 1"}));
  EXPECT_EQ(state->at(2400 + 75 * 4), (Strings{"step 20", "beat 5"}));
  EXPECT_NEAR(state->curDecStep, 20, 1e-9);
}

TEST_F(BeatClockTest, AnOverlayCountsFromZeroOnItsFirstFrame) {
  std::vector<double> sections(30, 4);
  useSections(sections);
  auto overlay = runtime::make<Hooks<MusicBeatSubstate>>();
  Strings expected = {"step 200", "beat 50"};
  for (int i = 1; i <= 12; ++i) expected.push_back("section " + std::to_string(i));
  EXPECT_EQ(overlay->at(stepTime(200)), expected);
  EXPECT_EQ(overlay->curSection, 12);
  EXPECT_EQ(overlay->stepsToDo, 208);
  EXPECT_EQ(overlay->lastBeat, 0);
  EXPECT_EQ(overlay->lastStep, 0);

  chart_ = Dynamic();
  auto plain = runtime::make<Hooks<MusicBeatSubstate>>();
  EXPECT_EQ(plain->at(stepTime(200)), (Strings{"step 200", "beat 50"}));
  EXPECT_EQ(plain->curSection, 0);
  EXPECT_EQ(plain->stepsToDo, 0);
}

TEST_F(BeatClockTest, OverlaysAddToTheScreenTimerUnlessRunningAlongside) {
  MusicBeatState::timePassedOnState = 0;
  auto overlay = runtime::make<MusicBeatSubstate>();
  overlay->update(0.5);
  EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.5);
  overlay->persistentUpdate = true;
  overlay->update(0.5);
  EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.5);
  auto state = runtime::make<MusicBeatState>();
  state->update(0.25);
  EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.75);
}

// A stage object as the play state's stages are: an engine object with the hooks.
class FakeStage : public flixel::FlxBasic {
  VORTA_CLASS(FakeStage)
 public:
  void update(double) override { log.push_back("update"); }
  int curStep = 0, curBeat = 0, curSection = 0;
  double curDecStep = 0, curDecBeat = 0;
  std::vector<std::string> log;
};

}  // namespace

VORTA_REGISTER(FakeStage, "tests.FakeStage", flixel::FlxBasic) {
  b.field("curStep", &FakeStage::curStep)
      .field("curDecStep", &FakeStage::curDecStep)
      .field("curBeat", &FakeStage::curBeat)
      .field("curDecBeat", &FakeStage::curDecBeat)
      .field("curSection", &FakeStage::curSection)
      .method("stepHit", [](FakeStage& s) { s.log.push_back("step " + std::to_string(s.curStep)); })
      .method("beatHit", [](FakeStage& s) { s.log.push_back("beat " + std::to_string(s.curBeat)); })
      .method("sectionHit", [](FakeStage& s) { s.log.push_back("section " + std::to_string(s.curSection)); });
}

namespace {

TEST_F(BeatClockTest, LiveStagesHearEveryHookAndTheUpdate) {
  useSections({4, 4});
  auto state = runtime::make<Hooks<MusicBeatState>>();
  auto live = runtime::make<FakeStage>();
  auto inactive = runtime::make<FakeStage>();
  inactive->active = false;
  state->stages->items = {live, nullptr, inactive};
  state->at(stepTime(16));
  EXPECT_EQ(live->log, (Strings{"step 16", "beat 4", "section 1", "update"}));
  EXPECT_EQ(live->curDecStep, 16);
  EXPECT_TRUE(inactive->log.empty());
}

// A save that does not reach the disk is shown on the screen, not only on the console:
// a note in a corner for a few seconds, once however often saves fail while the screen
// is up; the next screen shows it again for a failure of its own.
TEST_F(BeatClockTest, AFailedSaveIsNotedOnTheScreenOnce) {
  bindMainSave();
  // A folder where the save file goes: no write gets through, not even for root.
  std::filesystem::create_directories(saveFile("bopkin") / "in-the-way");
  auto onScreen = [](MusicBeatState& state, flixel::FlxBasic* note) {
    auto& members = state.members->items;
    return std::find(members.begin(), members.end(), runtime::Ref<flixel::FlxBasic>(note)) != members.end();
  };
  constexpr double kFrame = 1.0 / 60;
  auto state = runtime::make<MusicBeatState>();
  state->update(kFrame);
  EXPECT_EQ(state->saveFailNote.text(), nullptr) << "nothing failed yet";
  EXPECT_FALSE(flixel::FlxG::save->flush());
  EXPECT_FALSE(flixel::FlxG::save->flush());
  state->update(kFrame);
  // Held, so it can still be looked for once the screen has let go of it.
  runtime::Ref<flixel::text::FlxText> note(state->saveFailNote.text());
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(onScreen(*state, note.get()));
  EXPECT_NE(note->getText().find("Could not save"), std::string::npos) << note->getText();
  EXPECT_EQ(std::count_if(state->members->items.begin(), state->members->items.end(),
                          [](const auto& m) { return dynamic_cast<flixel::text::FlxText*>(m.get()) != nullptr; }),
            1);
  for (int i = 0; i < 60 * backend::SaveFailNote::kSeconds + 1; ++i) state->update(kFrame);
  EXPECT_EQ(state->saveFailNote.text(), nullptr);
  EXPECT_FALSE(onScreen(*state, note.get()));
  EXPECT_FALSE(flixel::FlxG::save->flush());
  state->update(kFrame);
  EXPECT_EQ(state->saveFailNote.text(), nullptr) << "once per screen";
  auto next = runtime::make<MusicBeatState>();
  next->update(kFrame);
  EXPECT_EQ(next->saveFailNote.text(), nullptr) << "an earlier screen's failure";
  EXPECT_FALSE(flixel::FlxG::save->flush());
  next->update(kFrame);
  EXPECT_NE(next->saveFailNote.text(), nullptr);
  state->destroy();
  next->destroy();
}

}  // namespace
