// The chart play-test on the headless backend: a tiny chart over one of the game's own
// songs, opened over a screen as the chart editor opens it, played with the keys.
#include "states/editors/EditorPlayState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Mods.h"
#include "backend/MusicBeatState.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "tests/support/MenuGame.h"

namespace {

using backend::Conductor;
using runtime::Dynamic;
using states::editors::EditorPlayState;

// Each test puts a song in PlayState::SONG, through chart() or by itself, before open() makes the
// overlay over `host`, then moves time on frame by frame with step() and until() and reads the
// overlay's public fields.
class PlayTest : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    backend::Mods::currentModDirectory = "revel";
    host = runtime::make<backend::MusicBeatState>();
    // Set before start(), so the host screen appears without its opening transition.
    flixel::addons::transition::FlxTransitionableState::skipNextTransIn = true;
    start(host);
    step();
  }
  // Notes as [time, lane] pairs in one section the opponent sings (lanes 4 to 7 are the
  // player's), at 120 beats a minute: a beat is 500 ms, a step 125 ms.
  void chart(const std::string& sectionNotes, const std::string& extra = "") {
    // `extra` is spliced in right after a value, so it has to begin with its own comma.
    states::PlayState::SONG = runtime::Json::parse(
        R"({"song": "gribble-jig", "bpm": 120, "speed": 1, "needsVoices": false)" + extra +
        R"(, "notes": [{"sectionNotes": )" + sectionNotes + R"(, "mustHitSection": false, "lengthInSteps": 16}]})");
  }
  EditorPlayState* open(double from = 0, double rate = 1) {
    // The clock is set before the overlay is made, because its position stands for the place the
    // editor was at.
    Conductor::set_bpm(120);
    Conductor::songPosition = from;
    auto overlay = runtime::make<EditorPlayState>(rate);
    host->openSubState(overlay.get());
    // The local reference ends here, so the raw pointer is good only while the host keeps the
    // overlay open; after a close, tests ask the host and leave the pointer alone.
    return overlay.get();
  }
  // Steps until the song clock reaches the time (ms).
  void until(double ms) {
    // Stops on the first frame at or past the time, so the clock may overshoot by part of a frame.
    // The cap of 1800 steps makes a clock that stands still fail the next check instead of hanging
    // the run.
    for (int i = 0; i < 60 * 30 && Conductor::songPosition < ms; ++i) step();
  }
  void pressLeft() {
    keyDown(SDLK_LEFT);
    // The press gets a frame of its own before the release is sent.
    step();
    keyUp(SDLK_LEFT);
    step();
  }
  std::string score(EditorPlayState* p) { return p->scoreTxt->getText(); }

  runtime::Ref<backend::MusicBeatState> host;
};

TEST_F(PlayTest, TheScoreLineStartsWithoutARating) {
  chart("[[1000, 4, 0]]");
  auto* p = open();
  ASSERT_TRUE(p);
  EXPECT_EQ(score(p), "Hits: 0 | Misses: 0 | Rating: ?");
  EXPECT_EQ(p->unspawnNotes->items.size(), 1u);
  EXPECT_TRUE(p->unspawnNotes->items[0]->mustPress) << "lanes 4 to 7 of an opponent's section are the player's";
  EXPECT_EQ(p->noteKillOffset, 350);
}

TEST_F(PlayTest, ATimelyPressIsASickFullCombo) {
  chart("[[1000, 4, 0]]");
  auto* p = open();
  until(995);
  pressLeft();
  EXPECT_EQ(p->combo, 1);
  EXPECT_EQ(p->songHits, 1);
  EXPECT_EQ(score(p), "Hits: 1 | Misses: 0 | Rating: 100% - SFC");
  EXPECT_EQ(p->ratingsData->items[0]->hits, 1);
}

TEST_F(PlayTest, OnePressHitsTheNotesStackedWithinAMillisecond) {
  // The first two notes are 0.5 ms apart and fall to one press; the third, 250 ms later in the
  // same lane, must stay, so the counts below are 2 and not 3.
  chart("[[1000, 4, 0], [1000.5, 4, 0], [1250, 4, 0]]");
  auto* p = open();
  until(995);
  pressLeft();
  EXPECT_EQ(p->combo, 2);
  EXPECT_EQ(p->songHits, 2);
}

TEST_F(PlayTest, ANotePassingUnhitIsOneMissWithItsTwins) {
  chart("[[1000, 4, 0], [1000.5, 4, 0]]");
  auto* p = open();
  // With a kill offset of 350 the notes expire at 1350 and 1350.5, so by 1400 both are gone, yet
  // they count as one miss.
  until(1000 + 400);
  EXPECT_EQ(p->songMisses, 1);
  EXPECT_EQ(p->notes->length(), 0);
  EXPECT_EQ(score(p), "Hits: 0 | Misses: 1 | Rating: 0% - SDCB");
}

TEST_F(PlayTest, AHitAndAMissMakeHalf) {
  chart("[[1000, 4, 0], [1500, 4, 0]]");
  auto* p = open();
  until(995);
  pressLeft();
  until(1500 + 400);
  // One hit out of two judged notes gives 50%; the miss also sets the combo of 1 back to 0.
  EXPECT_EQ(score(p), "Hits: 1 | Misses: 1 | Rating: 50% - SDCB");
  EXPECT_EQ(p->combo, 0);
}

TEST_F(PlayTest, AnEmptyPressOnlyPressesTheReceptor) {
  chart("[[3000, 4, 0]]");
  auto* p = open();
  // The note is still about 2400 ms away, so the press finds nothing to hit and must not be
  // counted as a miss.
  until(600);
  keyDown(SDLK_LEFT);
  step();
  EXPECT_EQ(p->playerStrums->member(0)->animation->getName(), "pressed");
  keyUp(SDLK_LEFT);
  step();
  EXPECT_EQ(p->playerStrums->member(0)->animation->getName(), "static");
  EXPECT_EQ(p->songMisses, 0);
}

TEST_F(PlayTest, OnlyNotesFromTheEditorsPositionOnArePlayed) {
  // The 999 note's hold would last until 1124, past the start position, but a hold goes with its
  // head.
  chart("[[999, 4, 125], [1000, 5, 0], [1000, 1, 125], [1100, 6, 124]]");
  auto* p = open(1000);
  std::vector<std::pair<double, bool>> built;
  for (auto& n : p->unspawnNotes->items) built.emplace_back(n->strumTime, n->isSustainNote);
  // The note 1 ms early is left out with its hold; a hold of one step has two pieces, a
  // shorter one none.
  EXPECT_EQ(built, (std::vector<std::pair<double, bool>>{
                       {1000, false}, {1000, false}, {1000, true}, {1100, false}, {1125, true}}));
  // Both heads at 1000 keep their chart order: lane 5 is the player's, lane 1 the opponent's.
  EXPECT_TRUE(p->unspawnNotes->items[0]->mustPress);
  EXPECT_FALSE(p->unspawnNotes->items[1]->mustPress);
}

TEST_F(PlayTest, TheOpponentHitsItsOwnNotes) {
  chart("[[1000, 1, 0]]");
  auto* p = open();
  until(1010);
  step();
  // No key was pressed: the opponent's receptor confirms by itself once the note's time has
  // passed.
  EXPECT_EQ(p->opponentStrums->member(1)->animation->getName(), "confirm");
  EXPECT_EQ(p->songMisses, 0);
  EXPECT_EQ(p->notes->length(), 0);
}

TEST_F(PlayTest, TheScrollSettingDecidesTheSpeed) {
  struct Case {
    const char* type;
    double scroll, speed;
  };
  // The chart's speed is 1.5 and the setting 2: "constant" takes the setting alone (2),
  // "multiplicative" gives 1.5 * 2 = 3, and another type ignores the setting (1.5).
  for (const Case& c : {Case{"constant", 2, 2}, Case{"multiplicative", 2, 3}, Case{"other", 2, 1.5}}) {
    SCOPED_TRACE(c.type);
    auto* modifiers = backend::ClientPrefs::data->gameplaySettings.get();
    modifiers->set(Dynamic("scrolltype"), Dynamic(c.type));
    modifiers->set(Dynamic("scrollspeed"), Dynamic(c.scroll));
    // chart() already writes a speed of 1, so the key appears twice in the text; the expected
    // values rely on the later one, 1.5, winning.
    chart("[[1000, 4, 0]]", R"(, "speed": 1.5)");
    auto* p = open();
    EXPECT_DOUBLE_EQ(p->songSpeed, c.speed);
    // The overlay is closed and a frame run before the next case opens its own over the same host.
    p->close();
    step();
  }
}

// A song without an instrumental plays on the frame clock for as long as the chart
// lasts (one section of 16 steps at 120 a minute: 2 s), then closes by itself.
TEST_F(PlayTest, AChartWithoutAudioPlaysForItsLengthOnTheFrameClock) {
  // chart() names a song that has audio, so this test writes its own record.
  states::PlayState::SONG =
      runtime::Json::parse(R"({"song": "no-audio-here", "bpm": 120, "speed": 1, "needsVoices": false, "notes": [)"
                           R"({"sectionNotes": [[1000, 4, 0]], "mustHitSection": false, "lengthInSteps": 16}]})");
  auto* p = open();
  step(2);
  until(600);
  ASSERT_EQ(host->getSubState(), p) << "still playing after the lead-in";
  EXPECT_FALSE(p->startingSong);
  EXPECT_DOUBLE_EQ(p->songLength, 2000);
  // The only note expires at 1350, so being open at 1900 shows that the section's length, 16 * 125
  // = 2000 ms, decides the end and not the last note.
  until(1900);
  EXPECT_EQ(host->getSubState(), p) << "the whole chart is played";
  // About 100 ms remain; 30 frames leave some room, and the loop stops as soon as the overlay is
  // gone.
  for (int i = 0; i < 30 && host->getSubState(); ++i) step();
  EXPECT_EQ(host->getSubState(), nullptr) << "it ends at the chart's end";
  EXPECT_GE(Conductor::songPosition, 2000);
}

TEST_F(PlayTest, EscapeDuringTheLeadInCloses) {
  chart("[[1000, 4, 0]]");
  auto* p = open();
  step();
  EXPECT_TRUE(p->startingSong);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(host->getSubState(), nullptr);
}

TEST_F(PlayTest, TheDataLineShowsTheClock) {
  chart("[[1000, 4, 0]]");
  auto* p = open();
  step();
  // Finding the text at index 0 with rfind is a prefix check.
  EXPECT_EQ(p->dataTxt->getText().rfind("Time: ", 0), 0u);
  EXPECT_NE(p->dataTxt->getText().find(" / 0\nSection: 0\nBeat: "), std::string::npos)
      << "no length before the music starts: " << p->dataTxt->getText();
  until(700);
  EXPECT_EQ(p->dataTxt->getText().find(" / 0\n"), std::string::npos) << "the music's length once it plays";
}

}  // namespace
