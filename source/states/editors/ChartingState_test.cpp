/*
 * Runs the chart editor inside a simulated game: the tests feed it key taps, mouse events and
 * passing seconds, then read back its fields, the song record and the music. The fixture's open()
 * puts a loaded song in PlayState::SONG before starting the editor, and the two share that one
 * record, so an edit can be checked through either. The current section, the grid size and the
 * last song are statics, set without an editor and picked up by the next one opened. Other cases
 * start from the play state, the editors' menu or a null song to cover the ways in and out.
 */
#include "states/editors/ChartingState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/Conductor.h"
#include "backend/Mods.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "runtime/ClassValue.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/Type.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/ChartEntries.h"
#include "tests/support/MenuGame.h"

namespace {

using runtime::Dynamic;
using states::PlayKit;
using states::editors::ChartEntries;
using states::editors::ChartingState;

class ChartEditor : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    backend::Mods::currentModDirectory = "revel";
  }
  // The editor on a chart of the game's own mod.
  ChartingState* open(const char* song = "plushmire") {
    // The song has to be stored before the state starts, since the editor takes its chart from
    // PlayState::SONG and makes a test chart when that is null.
    states::PlayState::SONG = backend::Song::loadFromJson(song, song);
    start(runtime::make<ChartingState>());
    seconds(1);  // the wipe in
    return editor();
  }
  ChartingState* editor() { return screen<ChartingState>(); }
  // Reads the list out of the editor's record on each call, so it shows the notes as they are
  // after the last edit. The section must be one the chart has.
  runtime::ArrayBase* notesOf(int section) {
    return ChartEntries::sectionNotes(
        backend::Records::get(editor()->_song, "notes").as<runtime::ArrayBase>()->at(section));
  }
  // A press and release of the left button at a screen point.
  void clickAt(double x, double y) {
    // Each event gets a frame of its own, so the pointer is already over the cell when the press
    // arrives, and press and release are not merged into one frame.
    push(lime::app::InputEvent::Type::MouseMove, 0, 0, x, y);
    step();
    push(lime::app::InputEvent::Type::MouseDown, 0, 0, x, y);
    step();
    push(lime::app::InputEvent::Type::MouseUp, 0, 0, x, y);
    step();
  }
  // The screen point over a grid cell: the camera keeps the strum line (at the section
  // start, y 0) in the middle of the screen and the grid's right edge at x 640.
  static double screenX(int column) { return 280 + column * 40 + 20; }
  // Nine columns of 40 run from 280 to 640, and the 20 aims at a cell's middle: column 3 gives 280
  // + 120 + 20 = 420. Lane n sits in column n + 1, so column 3 is lane 2.
  static double screenY(double gridY) { return 360 + gridY; }
};

TEST_F(ChartEditor, OpensOnTheSongsChartAtItsFirstSectionWithTheMusicPaused) {
  auto* e = open();
  ASSERT_TRUE(e);
  // Identity, not equal content: the editor must work on the very record PlayState holds, or edits
  // would not reach the play state.
  EXPECT_EQ(e->_song.asObject(), states::PlayState::SONG.asObject());
  EXPECT_EQ(e->currentSongName, "plushmire");
  EXPECT_EQ(ChartingState::curSec, 0);
  EXPECT_EQ(e->zoomTxt->getText(), "Zoom: 1 / 1");
  ASSERT_TRUE(flixel::FlxG::sound->music);
  EXPECT_FALSE(flixel::FlxG::sound->music->getPlaying());
  EXPECT_EQ(e->curRenderedNotes->length(), 0);  // the song opens on four empty sections
  // Four taps go from section 0 past the empty sections 0 to 3 and land on section 4.
  tap(SDLK_d);
  tap(SDLK_d);
  tap(SDLK_d);
  tap(SDLK_d);
  EXPECT_EQ(ChartingState::curSec, 4);
  EXPECT_EQ(e->curRenderedNotes->length(), notesOf(4)->length());
  // Changing section also moves the paused music to that section's start.
  EXPECT_NEAR(flixel::FlxG::sound->music->getTime(), e->sectionStartTime(), 1e-6);
  EXPECT_EQ(e->UI_box->tabCount(), 6);
  EXPECT_EQ(e->eventStuff->length(), 17);
}

TEST_F(ChartEditor, WithNoChartItMakesTheTestChartWithOneSectionAndStoresIt) {
  states::PlayState::SONG = Dynamic();
  start(runtime::make<ChartingState>());
  step();
  auto* e = editor();
  ASSERT_TRUE(e);
  EXPECT_EQ(backend::Records::text(e->_song, "song"), "Test");
  EXPECT_EQ(states::PlayState::SONG.asObject(), e->_song.asObject());
  EXPECT_EQ(backend::Records::get(e->_song, "bpm").toFloat(), 150);
  EXPECT_GE(backend::Records::get(e->_song, "notes").as<runtime::ArrayBase>()->length(), 1);
}

// An editor made by name, before it is shown: its event list and waveform rows are there,
// and its own field names are the listed 101, the play-test's end handler reached by
// name without being listed.
TEST_F(ChartEditor, AnEditorMadeByNameHasItsEventsAndWaveformAndListsItsFields) {
  Dynamic cls(runtime::ClassValue::find("states.editors.ChartingState"));
  Dynamic made = runtime::Type::createInstance(cls, Dynamic(runtime::make<runtime::Array>()));
  auto* e = made.as<ChartingState>();
  ASSERT_TRUE(e);
  // Read by name, as a script would, on an editor whose create() has not been run by the game yet.
  auto* events = e->getField("eventStuff").as<runtime::ArrayBase>();
  ASSERT_TRUE(events);
  ASSERT_EQ(events->length(), 17);
  EXPECT_EQ(ChartEntries::element(events->at(0), 0).toString(), "");
  EXPECT_EQ(ChartEntries::element(events->at(15), 0).toString(), "Set Property");
  EXPECT_EQ(ChartEntries::element(events->at(16), 0).toString(), "Play Sound");
  EXPECT_EQ(e->getField("wavData").toString(), "[[[0],[0]],[[0],[0]]]");

  const std::vector<std::string> all = e->classInfo()->instanceFieldNames();
  const std::vector<std::string> inherited = backend::MusicBeatState::staticClass()->instanceFieldNames();
  std::vector<std::string> own;
  // Leaves out what the base state already lists, keeping the order, so the count and the first
  // and last names speak for this class alone.
  for (const std::string& name : all)
    if (std::find(inherited.begin(), inherited.end(), name) == inherited.end()) own.push_back(name);
  ASSERT_EQ(own.size(), 101u);
  EXPECT_EQ(own.front(), "ignoreWarnings");
  EXPECT_EQ(own.back(), "missingTextTimer");
  EXPECT_EQ(std::find(all.begin(), all.end(), "playtestingOnComplete"), all.end());
  const auto fields = runtime::Type::getInstanceFields(cls);
  EXPECT_EQ(std::find(fields.begin(), fields.end(), "playtestingOnComplete"), fields.end());
  // Still read and written by name.
  Dynamic handler(runtime::make<runtime::Array>());
  e->setField("playtestingOnComplete", handler);
  EXPECT_EQ(e->getField("playtestingOnComplete").asObject(), handler.asObject());
  // The editor shown from it keeps its own lists and adds the mods' events after the 17.
  states::PlayState::SONG = backend::Song::loadFromJson("plushmire", "plushmire");
  // Shows the same object that was made by name, to prove that starting it does not replace what
  // it already holds.
  start(runtime::Ref<ChartingState>(e));
  seconds(1);
  ASSERT_EQ(editor(), e);
  // Compares pointers: a rebuilt list with the same entries would fail, because a script may still
  // hold the first one.
  EXPECT_EQ(e->eventStuff.get(), events);
  EXPECT_GE(events->length(), 17);
  EXPECT_EQ(ChartEntries::element(events->at(16), 0).toString(), "Play Sound");
}

TEST_F(ChartEditor, AClickOnAnEmptyCellPlacesANoteThereAndAClickOnItTakesItAway) {
  auto* e = open();
  // A section with no notes to click among.
  notesOf(0)->clearAll();
  // The list was emptied directly, without the editor's knowledge, so the grid has to be redrawn
  // before it is clicked.
  e->updateGrid();
  // 4 * 40 + 5 = 165 lies in the row from 160 to 200, so the note must snap back to the start of
  // step 4 instead of keeping the 5 extra pixels.
  clickAt(screenX(3), screenY(4 * 40 + 5));  // lane 2, step 4
  ASSERT_EQ(notesOf(0)->length(), 1);
  Dynamic note = notesOf(0)->at(0);
  // A note is an array with its time at 0 and its lane at 1; the value at 2 is 0 for a note just
  // placed by a click.
  EXPECT_EQ(ChartEntries::number(note, 1), 2);
  EXPECT_NEAR(ChartEntries::number(note, 0), 4 * backend::Conductor::stepCrochet, 1e-6);
  EXPECT_EQ(ChartEntries::number(note, 2), 0);
  EXPECT_EQ(e->curSelectedNote.asObject(), note.asObject());
  clickAt(screenX(3), screenY(4 * 40 + 5));
  EXPECT_EQ(notesOf(0)->length(), 0);
}

TEST_F(ChartEditor, SpacePlaysTheSongAndTheGridFollowsTheClockIntoTheNextSection) {
  auto* e = open();
  tap(SDLK_SPACE);
  EXPECT_TRUE(flixel::FlxG::sound->music->getPlaying());
  seconds(3);
  // The conductor has to follow the music's own clock; a separately counted time would drift away
  // from it.
  EXPECT_NEAR(backend::Conductor::songPosition, flixel::FlxG::sound->music->getTime(), 1e-6);
  EXPECT_GE(ChartingState::curSec, 1);
  EXPECT_GE(e->strumLine->y, 0);
  tap(SDLK_SPACE);
  EXPECT_FALSE(flixel::FlxG::sound->music->getPlaying());
}

TEST_F(ChartEditor, EnterAutosavesAndPlaysTheEditedChart) {
  auto* e = open();
  // Taken before Enter, because the play state then replaces the editor and e is not read again.
  Dynamic chart = e->_song;
  tap(SDLK_RETURN);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.PlayState");
  EXPECT_EQ(states::PlayState::SONG.asObject(), chart.asObject());
  Dynamic autosave = backend::Records::get(flixel::FlxG::save->data, "autosave");
  ASSERT_TRUE(autosave.isString());
  // rfind from position 0 can match only at the start, so this checks that the text begins with
  // the chart wrapped in a "song" field.
  EXPECT_EQ(autosave.toString().rfind("{\"song\":", 0), 0u);
}

TEST_F(ChartEditor, EveryKeyOfTheEditorLeavesItWorking) {
  open();
  for (int key : {SDLK_a, SDLK_d, SDLK_z, SDLK_x, SDLK_x, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_TAB, SDLK_r,
                  SDLK_e, SDLK_q, SDLK_LEFTBRACKET, SDLK_RIGHTBRACKET, SDLK_1, SDLK_ESCAPE})
    tap(key);
  // S is held for half a second instead of tapped, so its action runs over many frames.
  keyDown(SDLK_s);
  seconds(0.5);
  keyUp(SDLK_s);
  step();
  EXPECT_TRUE(editor());
}

// Scripts reach the editor's nine statics by name, read and write; a cell size the
// grid can't be drawn with is refused with a trace, the others resize the grid.
TEST_F(ChartEditor, TheNineStaticsAreReadAndWrittenByName) {
  auto statics = runtime::ClassValue::find("states.editors.ChartingState");
  ASSERT_TRUE(statics);
  auto types = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic("Hurt Note")});
  struct Case {
    const char* name;
    Dynamic value;
  };
  const Case cases[] = {{"noteTypeList", Dynamic(types)}, {"goToPlayState", Dynamic(true)},
                        {"curSec", Dynamic(2)},           {"lastSection", Dynamic(5)},
                        {"lastSong", Dynamic("tune")},    {"GRID_SIZE", Dynamic(20)},
                        {"quantization", Dynamic(24)},    {"curQuant", Dynamic(4)},
                        {"vortex", Dynamic(true)}};
  for (const Case& c : cases) {
    statics->setField(c.name, c.value);
    EXPECT_TRUE(statics->getField(c.name) == c.value) << c.name;
  }
  EXPECT_EQ(ChartingState::GRID_SIZE, 20);
  EXPECT_EQ(ChartingState::lastSong, "tune");
  // Zero, a negative and a far too large size: each must leave the 20 written by the loop above in
  // place.
  for (int refused : {0, -40, 100000}) {
    // Lines other threads traced earlier (the rich-presence client's) arrive with it.
    runtime::deliverTraces();
    // Cleared after the delivery, so that the single trace counted below can only come from the
    // refused write.
    traces.clear();
    statics->setField("GRID_SIZE", Dynamic(refused));
    EXPECT_EQ(ChartingState::GRID_SIZE, 20) << refused;
    ASSERT_EQ(traces.size(), 1u) << refused << ::testing::PrintToString(traces);
    EXPECT_NE(traces[0].find("GRID_SIZE"), std::string::npos) << traces[0];
  }
  // The loop above left the section at 2; the editor should open at the start.
  ChartingState::curSec = 0;
  auto* e = open();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->strumLine->getWidth(), 20 * 9) << "the editor draws with the size set";
  EXPECT_EQ(e->gridBG->getHeight(), 20 * 16);
}

}  // namespace

namespace {

TEST_F(ChartEditor, TheChartKeyInASongOpensTheEditorOnThatSong) {
  states::PlayState::SONG = backend::Song::loadFromJson("plushmire", "plushmire");
  start(runtime::make<states::PlayState>());
  seconds(3);
  ASSERT_EQ(screenName(), "states.PlayState");
  tap(SDLK_7);
  seconds(1.5);
  ASSERT_EQ(screenName(), "states.editors.ChartingState");
  EXPECT_TRUE(states::PlayState::chartingMode);
  // The name inside the chart is capitalised, unlike the lower-case file name it was loaded by.
  EXPECT_EQ(backend::Records::text(editor()->_song, "song"), "Plushmire");
}

TEST_F(ChartEditor, TheEditorsMenuOpensItOnANewChartAndBackspaceReturnsThere) {
  states::PlayState::SONG = Dynamic();
  // Set beforehand, so the false expected at the end shows that leaving cleared it and is not just
  // a starting value.
  states::PlayState::chartingMode = true;
  start(runtime::make<states::editors::MasterEditorMenu>());
  seconds(1);
  tap(SDLK_RETURN);  // the first entry: the chart editor
  seconds(1.5);
  ASSERT_EQ(screenName(), "states.editors.ChartingState");
  EXPECT_EQ(backend::Records::text(editor()->_song, "song"), "Test");
  tap(SDLK_BACKSPACE);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
  EXPECT_FALSE(states::PlayState::chartingMode);
  EXPECT_TRUE(backend::Records::get(flixel::FlxG::save->data, "autosave").isString());
}

TEST_F(ChartEditor, EscapeWithoutThePlayTestSaysSoAndKeepsTheEditor) {
  // The message is expected only where no play-test screen is registered; with one, Escape has
  // somewhere to go and the case is skipped.
  if (PlayKit::screenExists("states.editors.EditorPlayState")) GTEST_SKIP() << "the play-test is built";
  auto* e = open();
  tap(SDLK_ESCAPE);
  // The same pointer as before, so the editor was neither left nor made again.
  EXPECT_EQ(editor(), e);
  ASSERT_TRUE(e->missingText);
  EXPECT_NE(e->missingText->getText().find("play-test"), std::string::npos);
}

}  // namespace
