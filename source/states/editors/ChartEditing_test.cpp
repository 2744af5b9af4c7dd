// The chart editor's editing, files and section commands on small charts, headless.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/Conductor.h"
#include "backend/Mods.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartingState.h"
#include "substates/Prompt.h"
#include "tests/support/MenuGame.h"
#include "tests/support/ScriptedFileDialog.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using states::editors::ChartEntries;
using states::editors::ChartingState;

// A chart of two 4-beat sections at 120 beats per minute (a step is 125 ms), with a
// member the editor does not know, a note carrying a fifth element and one event.
constexpr const char* kTiny = R"({"song": {
  "song": "Tiny Tune", "bpm": 120, "speed": 1.5, "needsVoices": false,
  "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage",
  "madeBy": {"tool": "hand", "tags": [1, 2.5, "x"]},
  "notes": [
    {"sectionBeats": 4, "mustHitSection": true, "sectionNotes": [[0, 0, 0], [1714.2857142857142, 5, 250, "Hurt Note", "extra"]]},
    {"sectionBeats": 4, "mustHitSection": false, "sectionNotes": [[2250, 2, 0]]}
  ],
  "events": [[2500, [["Hey!", "BF", "0.6"]]], [125, [["Play Sound", "a", "1"]]]]
}})";

// Runs the editor inside a headless game. The helpers look up the current screen and chart at call
// time, so they follow a restart of the editor, and chart() needs a ChartingState on screen.
class ChartEditing : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    ownModsBesideTheGamesMod();  // so fixtures can be added
  }
  // The chart is put in PlayState::SONG before the state is made, for the editor takes it from
  // there; the second of frames lets the start finish before the pointer is fetched.
  ChartingState* open(const char* text = kTiny) {
    states::PlayState::SONG = backend::Song::parseJSONshit(text);
    start(runtime::make<ChartingState>());
    seconds(1);
    return screen<ChartingState>();
  }
  Dynamic chart() { return screen<ChartingState>()->_song; }
  // sectionNotes() adds an empty array to a section without one, so the result can be written to.
  // The pointer is borrowed from the chart.
  runtime::ArrayBase* notesOf(int section) {
    return ChartEntries::sectionNotes(backend::Records::get(chart(), "notes").as<runtime::ArrayBase>()->at(section));
  }
  runtime::ArrayBase* events() { return ChartEntries::list(backend::Records::get(chart(), "events")); }
  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  static std::string read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  bool bannerSays(const std::string& part) {
    auto* e = screen<ChartingState>();
    return e->missingText && e->missingText->getText().find(part) != std::string::npos;
  }
};

TEST_F(ChartEditing, SavingWritesEveryMemberTabIndentedWithNoFinalLineBreakAndTimesExactly) {
  auto* e = open();
  openfl::testing::ScriptedFileDialog dialog;
  dialog.choose((folder_ / "tiny.json").string());
  e->saveLevel();
  step();
  ASSERT_EQ(dialog.requests().size(), 1u);
  EXPECT_EQ(dialog.requests()[0].defaultName, "tiny-tune.json");
  const std::string text = read(folder_ / "tiny.json");
  // The expected text is built from the chart as it is after the save, wrapped in a "song" member,
  // so a member lost while writing would show up here.
  EXPECT_EQ(text, runtime::Json::writeOrdered(
                      runtime::Json::parse(std::string(R"({"song":)") + runtime::Json::writeCompact(chart()) + "}")));
  EXPECT_EQ(text.rfind("{\n\t\"song\": {\n\t\t\"song\": \"Tiny Tune\",\n", 0), 0u);
  EXPECT_NE(text.find("\"madeBy\": {\n\t\t\t\"tool\": \"hand\",\n\t\t\t\"tags\": [\n\t\t\t\t1,\n\t\t\t\t2.5,"),
            std::string::npos);
  EXPECT_EQ(text.back(), '}');
  // The events were put in time order, in the chart too.
  EXPECT_EQ(ChartEntries::number(events()->at(0), 0), 125);
  Dynamic back = backend::Song::parseJSONshit(text);
  Dynamic note = ChartEntries::sectionNotes(ChartEntries::list(backend::Records::get(back, "notes"))->at(0))->at(1);
  // Compared for equality, without a tolerance: the decimal text has to read back as the same
  // double.
  EXPECT_EQ(ChartEntries::number(note, 0), 1714.2857142857142);
  EXPECT_EQ(ChartEntries::element(note, 4).toString(), "extra");
  EXPECT_EQ(backend::Records::get(backend::Records::get(back, "madeBy"), "tool").toString(), "hand");
}

TEST_F(ChartEditing, TheEventsFileHoldsOnlyTheEventsAndTheAutosaveIsOneCompactLine) {
  auto* e = open();
  openfl::testing::ScriptedFileDialog dialog;
  dialog.choose((folder_ / "events.json").string());
  e->saveEvents();
  step();
  EXPECT_EQ(dialog.requests()[0].defaultName, "events.json");
  EXPECT_EQ(
      read(folder_ / "events.json"),
      "{\n\t\"song\": {\n\t\t\"events\": [\n\t\t\t[\n\t\t\t\t125,\n\t\t\t\t[\n\t\t\t\t\t[\n\t\t\t\t\t\t\"Play "
      "Sound\",\n"
      "\t\t\t\t\t\t\"a\",\n\t\t\t\t\t\t\"1\"\n\t\t\t\t\t]\n\t\t\t\t]\n\t\t\t],\n\t\t\t[\n\t\t\t\t2500,\n\t\t\t\t[\n"
      "\t\t\t\t\t[\n\t\t\t\t\t\t\"Hey!\",\n\t\t\t\t\t\t\"BF\",\n\t\t\t\t\t\t\"0.6\"\n\t\t\t\t\t]\n\t\t\t\t]\n\t\t\t]\n"
      "\t\t]\n\t}\n}");
  e->autosaveSong();
  const std::string autosave = backend::Records::get(flixel::FlxG::save->data, "autosave").toString();
  EXPECT_EQ(autosave.rfind("{\"song\":{\"song\":\"Tiny Tune\",", 0), 0u);
  // The spacings are picked so that blanks inside values, as in "Tiny Tune", do not match; what is
  // ruled out is layout between members.
  for (const char* spacing : {"\n", "\t", "\": ", ", "})
    EXPECT_EQ(autosave.find(spacing), std::string::npos) << spacing;
}

TEST_F(ChartEditing, AFailedSaveIsShownAndLogged) {
  auto* e = open();
  openfl::testing::ScriptedFileDialog dialog;
  dialog.fail("the disk is full");
  e->saveLevel();
  step(2);
  EXPECT_TRUE(bannerSays("save failed"));
  EXPECT_TRUE(traced("the disk is full"));
  EXPECT_FALSE(e->_file);
}

TEST_F(ChartEditing, LoadAutosaveWithNothingUsableKeepsTheChartAndSaysSo) {
  auto* e = open();
  Dynamic before = chart();
  for (Dynamic stored : {Dynamic(), Dynamic("{not json"), Dynamic("{\"other\": 1}")}) {
    flixel::FlxG::save->data.asObject()->setField("autosave", stored);
    e->loadAutosave();
    seconds(0.5);
    ASSERT_EQ(screen<ChartingState>(), e) << stored.toString();
    // Object identity, not equal content: the editor and PlayState must still hold the very chart
    // they had.
    EXPECT_EQ(chart().asObject(), before.asObject());
    EXPECT_EQ(states::PlayState::SONG.asObject(), before.asObject());
    EXPECT_TRUE(bannerSays("ERROR WHILE LOADING CHART:")) << stored.toString();
  }
}

TEST_F(ChartEditing, LoadAutosaveRestartsTheEditorOnTheStoredChart) {
  auto* e = open();
  notesOf(0)->push(Dynamic(ChartEntries::make({Dynamic(500), Dynamic(3), Dynamic(0)})));
  e->autosaveSong();
  // The notes are emptied in memory after the autosave, so the 3 found later (2 of the chart and
  // the one pushed) can come from the stored text alone.
  notesOf(0)->clearAll();
  e->loadAutosave();
  seconds(1.5);
  auto* again = screen<ChartingState>();
  ASSERT_TRUE(again);
  // The old editor may be gone after the restart; its address is compared and not followed.
  EXPECT_NE(again, e);
  EXPECT_EQ(notesOf(0)->length(), 3);
}

TEST_F(ChartEditing, LoadEventsReplacesTheEventsOnlyWhenTheFileReads) {
  auto* e = open();
  write(folder_ / "mods/data/tiny-tune/events.json", "{\"song\": {\"events\": [[10, [[\"Hey!\", \"\", \"\"]]]]}}");
  e->loadEvents();
  ASSERT_EQ(events()->length(), 1);
  EXPECT_EQ(ChartEntries::number(events()->at(0), 0), 10);
  // Cut off in the middle of the array, so parsing fails and the event at 10 ms from the first
  // load has to stay.
  write(folder_ / "mods/data/tiny-tune/events.json", "{\"song\": {\"events\": [[10, ");
  e->loadEvents();
  EXPECT_EQ(events()->length(), 1);
  EXPECT_TRUE(bannerSays("ERROR WHILE LOADING CHART:"));
}

TEST_F(ChartEditing, ReloadingAMissingChartShowsTheMissingFileAndKeepsTheChart) {
  auto* e = open();
  Dynamic before = chart();
  e->loadJson("No Such Song");
  seconds(0.5);
  EXPECT_EQ(screen<ChartingState>(), e);
  EXPECT_EQ(states::PlayState::SONG.asObject(), before.asObject());
  EXPECT_TRUE(bannerSays("ERROR WHILE LOADING CHART:\n"));
  seconds(5);
  EXPECT_FALSE(e->missingText);
}

TEST_F(ChartEditing, NotesAndEventsAreAddedSelectedAndChanged) {
  auto* e = open();
  // An event in the event column at a given time.
  e->addNote(Dynamic(300.0), Dynamic(-1));
  ASSERT_TRUE(ChartEntries::isEvent(e->curSelectedNote));
  EXPECT_EQ(e->selectedEventText->getText(), "Selected Event: 1 / 1");
  // Ctrl places the note mirrored on the other side too.
  keyDown(SDLK_LCTRL);
  // A frame has to pass for the held key to register before addNote() looks at it.
  step();
  e->addNote(Dynamic(375.0), Dynamic(2));
  keyUp(SDLK_LCTRL);
  step();
  ASSERT_EQ(notesOf(0)->length(), 4);
  // Two notes were there, so the new ones are at 2 and 3. The mirrored lane is 2 + 4 = 6, and the
  // selection stays on the note that was asked for.
  EXPECT_EQ(ChartEntries::number(notesOf(0)->at(2), 1), 2);
  EXPECT_EQ(ChartEntries::number(notesOf(0)->at(3), 1), 6);
  EXPECT_EQ(e->curSelectedNote.asObject(), notesOf(0)->at(2).asObject());
  // Sustains go up by the step length rounded up and never below 0.
  chart().set("bpm", Dynamic(140));  // a step of 107.14 ms
  // updateGrid() carries the new tempo into Conductor::stepCrochet, which the calls below read; at
  // the old tempo of 120 it would still be 125.
  e->updateGrid();
  std::vector<double> lengths;
  for (int i = 0; i < 3; ++i)
    e->changeNoteSustain(backend::Conductor::stepCrochet),
        lengths.push_back(ChartEntries::number(e->curSelectedNote, 2));
  for (int i = 0; i < 4; ++i)
    e->changeNoteSustain(-backend::Conductor::stepCrochet),
        lengths.push_back(ChartEntries::number(e->curSelectedNote, 2));
  // Rounding up also applies to the negative step: 107.14 adds 108, while -107.14 takes 107. So
  // 324 goes to 217, 110 and 3, and the last step would give -104 and stops at 0.
  EXPECT_EQ(lengths, (std::vector<double>{108, 216, 324, 217, 110, 3, 0}));
}

TEST_F(ChartEditing, TheEventCounterWrapsBothWays) {
  auto* e = open();
  e->curSelectedNote = events()->at(0);
  auto* triples = ChartEntries::list(ChartEntries::element(e->curSelectedNote, 1));
  triples->push(Dynamic(ChartEntries::make({Dynamic("a"), Dynamic(""), Dynamic("")})));
  triples->push(Dynamic(ChartEntries::make({Dynamic("b"), Dynamic(""), Dynamic("")})));
  // Set to the last of three triples, counted from 0: one on wraps to index 0, shown as 1, and one
  // back wraps to index 2, shown as 3.
  e->curEventSelected = 2;
  e->changeEventSelected(1);
  EXPECT_EQ(e->selectedEventText->getText(), "Selected Event: 1 / 3");
  e->changeEventSelected(-1);
  EXPECT_EQ(e->selectedEventText->getText(), "Selected Event: 3 / 3");
}

TEST_F(ChartEditing, TheSectionCommands) {
  auto* e = open();
  auto lanes = [&](int section) {
    std::vector<int> out;
    for (int i = 0; i < notesOf(section)->length(); ++i)
      out.push_back(int(ChartEntries::number(notesOf(section)->at(i), 1)));
    return out;
  };
  // Runs the button's handler by its label, with no mouse involved, so position and camera play no
  // part here.
  auto click = [&](const std::string& label) {
    auto* page = e->UI_box->getTabGroup("Section");
    for (int i = 0; i < page->length(); ++i)
      if (auto* b = dynamic_cast<flixel::ui::FlxButton*>(page->member(i)); b && b->getText() == label)
        b->onClick(std::vector<Dynamic>{});
  };
  // The lanes start as 0 and 5. Swapping moves a note to the same arrow on the other side, 0 to 4
  // and 5 to 1; doing it twice restores them.
  click("Swap section");
  EXPECT_EQ(lanes(0), (std::vector<int>{4, 1}));
  click("Swap section");
  // Mirroring stays within a side of four: 0 becomes 3, and 5, second of the other side, becomes
  // 6. The second click undoes it before the duet.
  click("Mirror Notes");
  EXPECT_EQ(lanes(0), (std::vector<int>{3, 6}));
  click("Mirror Notes");
  click("Duet Notes");
  // The copies go after the originals with their lanes swapped, so index 3 is the copy of the
  // "Hurt Note".
  EXPECT_EQ(lanes(0), (std::vector<int>{0, 5, 4, 1}));
  EXPECT_FALSE(ChartEntries::has(notesOf(0)->at(3), 4));  // a duet copy has no fifth element

  // Copy section 0 and paste it into section 1: one section (2000 ms) later.
  click("Copy Section");
  e->changeSection(1);
  click("Paste Section");
  // Section 1 had one note of its own, so the pasted four start at index 1 and index 2 is the
  // copied "Hurt Note".
  ASSERT_EQ(notesOf(1)->length(), 1 + 4);
  EXPECT_EQ(ChartEntries::number(notesOf(1)->at(2), 0), 1714.2857142857142 + 2000);
  EXPECT_EQ(ChartEntries::element(notesOf(1)->at(2), 4).toString(), "extra");
  EXPECT_EQ(events()->length(), 3);  // the event at 125 ms, copied to 2125 ms
  // Clear takes the section's notes and the events inside it.
  click("Clear");
  EXPECT_EQ(notesOf(1)->length(), 0);
  // Section 1 covers 2000 to 4000 ms, so the events at 2125 and 2500 go and the one at 125 stays.
  EXPECT_EQ(events()->length(), 1);
}

// "Clear events" asks first. The editor's camera follows its grid, yet the prompt's
// buttons stay in its box (490 to 790 across, buttons' tops at 405), where a click
// answers them.
TEST_F(ChartEditing, TheClearPromptsButtonsAreClickedInsideItsBox) {
  auto* e = open();
  ASSERT_GT(events()->length(), 0);
  auto* page = e->UI_box->getTabGroup("Song");
  flixel::ui::FlxButton* clear = nullptr;
  for (int i = 0; i < page->length(); ++i)
    if (auto* b = dynamic_cast<flixel::ui::FlxButton*>(page->member(i)); b && b->getText() == "Clear events") clear = b;
  ASSERT_TRUE(clear);
  // Move, press and release get separate frames, so the button can see the pointer over it before
  // the press, and the press before the release.
  auto clickAt = [&](double x, double y) {
    push(lime::app::InputEvent::Type::MouseMove, 0, 0, x, y);
    step();
    push(lime::app::InputEvent::Type::MouseDown, 0, 0, x, y);
    step();
    push(lime::app::InputEvent::Type::MouseUp, 0, 0, x, y);
    step(2);  // the box closes at the start of the next frame
  };
  // The points come to about 693.3 and 586.7 across, on either side of the box's middle at 640,
  // and 415 down.
  const double cancelX = 640 + 80 / 1.5, acceptX = 640 - 80 / 1.5, buttonY = 405 + 10;
  clear->onClick(std::vector<Dynamic>{});
  step();
  ASSERT_TRUE(dynamic_cast<substates::Prompt*>(e->getSubState()));
  clickAt(cancelX, buttonY);
  EXPECT_EQ(e->getSubState(), nullptr) << "CANCEL is where it is drawn";
  EXPECT_GT(events()->length(), 0);
  clear->onClick(std::vector<Dynamic>{});
  step();
  ASSERT_TRUE(dynamic_cast<substates::Prompt*>(e->getSubState()));
  clickAt(acceptX, buttonY);
  EXPECT_EQ(e->getSubState(), nullptr) << "OK is where it is drawn";
  EXPECT_EQ(events()->length(), 0);
}

TEST_F(ChartEditing, CopyLastWithASectionMissingChangesNothing) {
  auto* e = open();
  const std::string before = runtime::Json::writeCompact(chart());
  auto* page = e->UI_box->getTabGroup("Section");
  flixel::addons::ui::FlxUINumericStepper* distance = nullptr;
  flixel::ui::FlxButton* copyLast = nullptr;
  for (int i = 0; i < page->length(); ++i) {
    if (auto* s = dynamic_cast<flixel::addons::ui::FlxUINumericStepper*>(page->member(i)); s && s->getMin() == -999)
      distance = s;
    if (auto* b = dynamic_cast<flixel::ui::FlxButton*>(page->member(i)); b && b->getText() == "Copy last section")
      copyLast = b;
  }
  ASSERT_TRUE(distance && copyLast);
  // The distance is subtracted from the current section 0: 9 asks for section -9 and -5 for
  // section 5, neither of which exists, and 0 is the section itself.
  for (double n : {9.0, -5.0, 0.0}) {
    distance->setValue(n);
    copyLast->onClick(std::vector<Dynamic>{});
    EXPECT_EQ(runtime::Json::writeCompact(chart()), before) << n;
  }
  distance->setValue(-1);  // the next section into this one, a section earlier
  copyLast->onClick(std::vector<Dynamic>{});
  ASSERT_EQ(notesOf(0)->length(), 3);
  // Section 1's note at 2250 ms moves 2000 ms earlier, to 250, and lands behind the two notes
  // already there.
  EXPECT_EQ(ChartEntries::number(notesOf(0)->at(2), 0), 250);
}

TEST_F(ChartEditing, AChartWithNoSectionsOrNoTempoStillOpensAndPages) {
  auto* e = open(R"({"song": {"song": "Empty", "bpm": 0, "notes": [], "events": []}})");
  ASSERT_TRUE(e);
  // The editor has to give an empty chart a section to show; a jump to section 7 is then refused
  // and curSec stays 0.
  EXPECT_GE(backend::Records::get(chart(), "notes").as<runtime::ArrayBase>()->length(), 1);
  e->changeSection(7);
  EXPECT_EQ(ChartingState::curSec, 0);
  tap(SDLK_d);
  tap(SDLK_a);
  EXPECT_TRUE(screen<ChartingState>());
}

// A section of no length (or less than a row, or negative) keeps a grid of one row and a
// strum line, notes and camera on screen while the song plays, and the play-test runs.
TEST_F(ChartEditing, ASectionWithoutUsableBeatsKeepsTheEditorOnScreen) {
  for (const char* beats : {"\"sectionBeats\": 0,", "\"sectionBeats\": 0.001,", "\"sectionBeats\": -3,", ""}) {
    SCOPED_TRACE(beats);
    const std::string text = std::string(R"({"song": {"song": "Tiny Tune", "bpm": 120, "needsVoices": false,
      "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage", "notes": [
      {)") + beats + R"( "mustHitSection": true, "sectionNotes": [[0, 0, 0], [125, 1, 0]]},
      {"sectionBeats": 4, "mustHitSection": true, "sectionNotes": [[2250, 2, 0]]}], "events": []}})";
    auto* e = open(text.c_str());
    ASSERT_TRUE(e);
    // Checked before playing and again after half a second, since a position divided by a zero
    // length turns into infinity or NaN, which isfinite() catches.
    auto onScreen = [&] {
      auto* camera = flixel::FlxG::camera();
      EXPECT_TRUE(std::isfinite(e->strumLine->y)) << e->strumLine->y;
      EXPECT_TRUE(std::isfinite(camera->scroll->x) && std::isfinite(camera->scroll->y));
      EXPECT_GE(e->gridBG->getHeight(), ChartingState::GRID_SIZE);
      e->curRenderedNotes->forEachOf([](flixel::FlxSprite* note) { EXPECT_TRUE(std::isfinite(note->y)); });
    };
    onScreen();
    tap(SDLK_SPACE);
    seconds(0.5);
    onScreen();
    tap(SDLK_SPACE);
    tap(SDLK_ESCAPE);  // the play-test
    seconds(2);
    // The play-test opens as a substate over the editor, so both are expected here.
    ASSERT_TRUE(screen<ChartingState>());
    EXPECT_TRUE(screen<ChartingState>()->getSubState()) << "the play-test runs";
    // The game is torn down inside the loop so that the next length starts with a fresh one.
    game->destroy();
    game.reset();
  }
}

TEST_F(ChartEditing, ReloadingTheAudioLetsTheOldVoicesGo) {
  auto* e = open(
      R"({"song": {"song": "Plushmire", "bpm": 92, "needsVoices": true, "notes": [{"sectionNotes": []}, {"sectionNotes": []}]}})");
  // The reference keeps the old sound alive past the reload, so it can still be asked whether it
  // plays and be looked up in the list.
  runtime::Ref<flixel::sound::FlxSound> old = e->vocals;
  ASSERT_TRUE(old);
  EXPECT_GE(flixel::FlxG::sound->list->members->indexOf(Dynamic(old)), 0);
  e->loadSong();
  EXPECT_NE(e->vocals.get(), old.get());
  EXPECT_FALSE(old->getPlaying());
  EXPECT_LT(flixel::FlxG::sound->list->members->indexOf(Dynamic(old)), 0);
}

TEST_F(ChartEditing, TheEndOfTheInstrumentalLeavesBothTracksPausedAtTheStart) {
  auto* e =
      open(R"({"song": {"song": "Plushmire", "bpm": 92, "notes": [{"sectionNotes": []}, {"sectionNotes": []}]}})");
  auto* music = flixel::FlxG::sound->music.get();
  ASSERT_TRUE(music);
  // 50 ms before the end, so one second of playing is enough to run past it.
  music->setTime(music->getLength() - 50);
  tap(SDLK_SPACE);
  seconds(1);
  EXPECT_FALSE(music->getPlaying());
  EXPECT_FALSE(e->vocals->getPlaying());
  EXPECT_EQ(ChartingState::curSec, 0);
  EXPECT_LT(music->getTime(), 1);
}

TEST_F(ChartEditing, HealthIconsComeFromTheCharacterFileOrFallBack) {
  auto* e = open();
  write(folder_ / "mods/characters/solo.json", R"({"healthicon": "solo-face"})");
  write(folder_ / "mods/characters/broken.json", "{ this is not json");
  EXPECT_EQ(e->loadHealthIconFromCharacter("solo"), "solo-face");
  // Whatever icon bf's file names is the yardstick, so the test does not depend on its value. A
  // missing character and a path that climbs out both end there.
  const std::string fallback = e->loadHealthIconFromCharacter("bf");
  EXPECT_EQ(e->loadHealthIconFromCharacter("nobody"), fallback);
  EXPECT_EQ(e->loadHealthIconFromCharacter("../../../etc/passwd"), fallback);
  // This file exists, so the default character is not tried and the parse error leads to "face".
  EXPECT_EQ(e->loadHealthIconFromCharacter("broken"), "face");
}

TEST_F(ChartEditing, CustomEventsAndNoteTypesComeFromTheModFolders) {
  // The files are written before open(), because the editor gathers its lists when it starts.
  write(folder_ / "mods/custom_events/Flash.txt", "Flashes the screen");
  write(folder_ / "mods/custom_events/readme.txt", "not an event");
  write(folder_ / "mods/custom_events/Loud.TXT", "not an event either");
  fs::create_symlink(folder_ / "nowhere.txt", folder_ / "mods/custom_events/Gone.txt");  // listed, unreadable
  write(folder_ / "mods/custom_notetypes/Bomb Note.LUA", "");
  write(folder_ / "mods/custom_notetypes/README.TXT", "");
  auto* e = open();
  std::vector<std::string> events;
  // The first 17 entries are the editor's own events; what follows came from the folders.
  for (int i = 17; i < e->eventStuff->length(); ++i)
    events.push_back(ChartEntries::element(e->eventStuff->at(i), 0).toString());
  EXPECT_EQ(events, std::vector<std::string>{"Flash"});
  EXPECT_EQ(ChartEntries::element(e->eventStuff->at(17), 1).toString(), "Flashes the screen");
  // Six built-in types at 0 to 5, then the one script. README.TXT is left out despite its
  // capitals, and an empty script still counts, since its name is what matters.
  EXPECT_EQ(e->curNoteTypes->length(), 7);
  EXPECT_EQ(e->curNoteTypes->at(6).toString(), "Bomb Note");
}

TEST_F(ChartEditing, ReloadAudioRefusesANameThatLeavesTheSongsFolder) {
  auto* e = open();
  e->UI_songTitle->setText("../../secret");
  auto* page = e->UI_box->getTabGroup("Song");
  for (int i = 0; i < page->length(); ++i)
    if (auto* b = dynamic_cast<flixel::ui::FlxButton*>(page->member(i)); b && b->getText() == "Reload Audio")
      b->onClick(std::vector<Dynamic>{});
  EXPECT_EQ(e->currentSongName, "tiny-tune");
  EXPECT_TRUE(bannerSays("Not a song name"));
}

TEST_F(ChartEditing, TheSavedChartLoadsInThePlayStateWithTheSameNotes) {
  auto* e = open();
  e->addNote(Dynamic(1333.3333333333333), Dynamic(7));
  openfl::testing::ScriptedFileDialog dialog;
  dialog.choose((folder_ / "mods/data/tiny-tune/tiny-tune.json").string());
  // The save writes to the path where loadFromJson() looks for the chart, so the folder has to
  // exist first.
  fs::create_directories(folder_ / "mods/data/tiny-tune");
  e->saveLevel();
  step();
  states::PlayState::SONG = backend::Song::loadFromJson("tiny-tune", "tiny-tune");
  start(runtime::make<states::PlayState>());
  step();
  auto* play = states::PlayState::instance;
  ASSERT_TRUE(play);
  std::vector<std::pair<double, int>> heads;
  // Sustain pieces are passed over: the 250 ms note spawns them besides its head. Three notes of
  // the chart and the one added make 4 heads.
  for (const auto& n : play->unspawnNotes->all())
    if (n && !n->isSustainNote) heads.emplace_back(n->strumTime, n->noteData + (n->mustPress ? 0 : 4));
  std::sort(heads.begin(), heads.end());
  ASSERT_EQ(heads.size(), 4u);
  // The times are compared exactly, so saving, loading and the play state may not round them.
  EXPECT_EQ(heads[0].first, 0);
  EXPECT_EQ(heads[1].first, 1333.3333333333333);
  EXPECT_EQ(heads[2].first, 1714.2857142857142);
  EXPECT_EQ(heads[3].first, 2250);
}

}  // namespace
