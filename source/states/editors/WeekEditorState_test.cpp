// The week editor's two pages on the headless backend: what a new week shows and saves,
// the song-name edit, opened files, the hand-over between the pages, and a saved week
// reaching the story menu and free play.
#include "states/editors/WeekEditorState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/Records.h"
#include "backend/WeekData.h"
#include "lime/system/Clipboard.h"
#include "openfl/net/FileReference.h"
#include "runtime/Json.h"
#include "states/FreeplayState.h"
#include "states/StoryMenuState.h"
#include "states/editors/EditorFileExchange.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/WeekEditorFreeplayState.h"
#include "tests/support/EditorGame.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using states::editors::WeekEditorFreeplayState;
using states::editors::WeekEditorState;

// A new week as the save dialog receives it.
constexpr const char* kNewWeek = R"({
	"songs": [
		[
			"Tumblewick",
			"dad",
			[
				146,
				113,
				253
			]
		],
		[
			"Fresh",
			"dad",
			[
				146,
				113,
				253
			]
		],
		[
			"Skirmel Feud",
			"dad",
			[
				146,
				113,
				253
			]
		]
	],
	"hiddenUntilUnlocked": false,
	"hideFreeplay": false,
	"weekBackground": "stage",
	"difficulties": "",
	"weekCharacters": [
		"dad",
		"bf",
		"gf"
	],
	"storyName": "Your New Week",
	"weekName": "Custom Week",
	"freeplayColor": [
		146,
		113,
		253
	],
	"hideStoryMode": false,
	"weekBefore": "tutorial",
	"startUnlocked": true
})";

// Both accessors look up the screen on show and cast it to one page type, and tests compare the
// result with null to learn which page is up. Fetch the page again after a switch instead of
// keeping an old pointer.
class WeekEditor : public states::testing::EditorGame {
 protected:
  WeekEditorState* page() { return screen<WeekEditorState>(); }
  WeekEditorFreeplayState* freeplay() { return screen<WeekEditorFreeplayState>(); }
  // A null week stands for a new one, which the page fills in itself. The second of game time lets
  // the page finish opening before a test touches its fields.
  void open(const Dynamic& week = Dynamic()) {
    start(runtime::make<WeekEditorState>(week));
    seconds(1);
  }
  // Compact JSON of the song list, so a single string comparison covers names, icons, colours,
  // order and length.
  static std::string names(const Dynamic& week) { return runtime::Json::stringify(week.get("songs")); }
};

// The expected field values are those of kNewWeek, seen through the page: the three character
// fields read weekCharacters in the order opponent, boyfriend, girlfriend, and the file name comes
// from the shared static, since the record has no key for it.
TEST_F(WeekEditor, ANewWeekFillsEveryFieldAndSavesInItsOwnKeyOrder) {
  open();
  EXPECT_EQ(page()->songsInputText->getText(), "Tumblewick, Fresh, Skirmel Feud");
  EXPECT_EQ(page()->opponentInputText->getText(), "dad");
  EXPECT_EQ(page()->boyfriendInputText->getText(), "bf");
  EXPECT_EQ(page()->girlfriendInputText->getText(), "gf");
  EXPECT_EQ(page()->backgroundInputText->getText(), "stage");
  EXPECT_EQ(page()->displayNameInputText->getText(), "Your New Week");
  EXPECT_EQ(page()->weekNameInputText->getText(), "Custom Week");
  EXPECT_EQ(page()->weekFileInputText->getText(), "week1");
  EXPECT_EQ(page()->weekBeforeInputText->getText(), "tutorial");
  EXPECT_EQ(page()->difficultiesInputText->getText(), "");
  // The box shows the opposite of startUnlocked: the new week has it true, so the box is clear and
  // the lock picture is hidden.
  EXPECT_FALSE(page()->lockedCheckbox->getChecked());
  EXPECT_FALSE(page()->lock->visible);
  // Hiding a week until it is unlocked means something only for a locked week, so the box is
  // dimmed to 0.4 while the week starts unlocked.
  EXPECT_DOUBLE_EQ(page()->hiddenUntilUnlockCheckbox->getAlpha(), 0.4);
  // Names are upper-cased for display only, and each one ends with a line break, the last
  // included.
  EXPECT_EQ(page()->txtTracklist->getText(), "TUMBLEWICK\nFRESH\nSKIRMEL FEUD\n");
  EXPECT_EQ(page()->txtWeekTitle->getText(), "YOUR NEW WEEK");
  // One entry for each text field of the two tabs. A field left out of this list would let Escape
  // and the volume keys act while the user types in it.
  EXPECT_EQ(page()->blockPressWhileTypingOn->length(), 10);
  // The game has no title picture named week1.
  EXPECT_TRUE(page()->missingFileText->visible);
  EXPECT_EQ(page()->missingFileText->getText(), "MISSING FILE: images/storymenu/week1.png");

  // The answer to the dialog is queued first, because saveWeek only opens the dialog; the step
  // after it lets the exchange finish and write the file.
  user.choose((folder_ / "saved.json").string());
  WeekEditorState::saveWeek(page()->weekFile);
  step();
  ASSERT_EQ(user.requests().size(), 1u);
  EXPECT_EQ(user.requests()[0].defaultName, "week1.json");
  // An exact text comparison: key order, tab indentation and the empty difficulties string are all
  // part of what is checked.
  EXPECT_EQ(read(folder_ / "saved.json"), kNewWeek);
  // Once the save is over the exchange has let go of its file reference, so the next dialog starts
  // with none pending.
  EXPECT_EQ(WeekEditorState::exchange().file(), nullptr);
  // Scripts reach the shared statics by name.
  EXPECT_TRUE(backend::Records::classStatic("states.editors.WeekEditorState", "_file").isNull());
  EXPECT_EQ(backend::Records::classStatic("states.editors.WeekEditorState", "weekFileName").toString(), "week1");
}

// Names are matched by position, so a renamed song keeps its icon and colour, while a removed name
// costs the last entry and not the one whose name was deleted.
TEST_F(WeekEditor, TheSongsFieldRenamesByPlaceDropsFromTheEndAndAppendsDefaults) {
  Dynamic week = backend::WeekData::createWeekFile();
  auto* first = week.get("songs").as<runtime::ArrayBase>()->at(0).as<runtime::ArrayBase>();
  // The first song gets an icon other than the default, which tells an entry that was renamed in
  // place from one that was built anew.
  first->setAt(1, Dynamic("bf"));
  struct Case {
    const char* field;
    const char* songs;
  };
  // The rows run in order on the same week, each starting from the list the row before left: three
  // songs become two, then four, then one, then two. Empty text still counts as one empty name, so
  // the list does not become empty, and a trailing comma adds an empty second name.
  const Case cases[] = {
      {" One ,  Two ", R"([["One","bf",[146,113,253]],["Two","dad",[146,113,253]]])"},
      {"One,Two,Three,Four",
       R"([["One","bf",[146,113,253]],["Two","dad",[146,113,253]],["Three","dad",[146,113,253]],["Four","dad",[146,113,253]]])"},
      {"", R"([["","bf",[146,113,253]]])"},
      {"A,", R"([["A","bf",[146,113,253]],["","dad",[146,113,253]]])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    WeekEditorState::applySongNames(week, c.field);
    EXPECT_EQ(names(week), c.songs);
  }
  // An opened week whose songs are no list, or whose entries are not, still takes names.
  Dynamic odd = runtime::Json::parse(R"({"songs": 5, "weekName": "x"})");
  // The number under songs is replaced by a fresh list, and both names get the default icon and
  // colour.
  WeekEditorState::applySongNames(odd, "A, B");
  EXPECT_EQ(names(odd), R"([["A","dad",[146,113,253]],["B","dad",[146,113,253]]])");
  Dynamic mixed = runtime::Json::parse(R"({"songs": [7, ["Old", "pico", [1, 2, 3]]]})");
  // The entry 7 cannot hold a name, so a default entry takes its place, while the valid second
  // entry is only renamed and keeps "pico" and its colour.
  WeekEditorState::applySongNames(mixed, "A, B");
  EXPECT_EQ(names(mixed), R"([["A","dad",[146,113,253]],["B","pico",[1,2,3]]])");
}

TEST_F(WeekEditor, FieldsWriteTheirKeysTrimmedAndTheLockBoxesFollowEachOther) {
  open();
  // Trimming applies to the stored value, and the title on the page is then drawn from that value
  // in capitals.
  type(*page()->displayNameInputText, "  Night Out ");
  EXPECT_EQ(page()->weekFile.get("storyName").toString(), "Night Out");
  EXPECT_EQ(page()->txtWeekTitle->getText(), "NIGHT OUT");
  // An empty name is stored as an empty string in its own slot. Removing the slot would shift "bf"
  // into the opponent's place.
  type(*page()->opponentInputText, "");
  EXPECT_EQ(runtime::Json::stringify(page()->weekFile.get("weekCharacters")), R"(["","bf","gf"])");
  EXPECT_FALSE(page()->grpWeekCharacters->member(0)->visible) << "an empty name hides the character";
  // The file name goes to the static shared by both pages, not into the week record, so it
  // survives a page switch without being saved in the file.
  type(*page()->weekFileInputText, "week9");
  EXPECT_EQ(WeekEditorState::weekFileName, "week9");
  type(*page()->difficultiesInputText, "Easy, Hard");
  EXPECT_EQ(page()->weekFile.get("difficulties").toString(), "Easy, Hard");

  // The test sets the box and then runs its callback by hand, as a click would. Checking the box
  // writes startUnlocked as false, shows the lock and brings the dependent box to full alpha.
  page()->lockedCheckbox->setChecked(true);
  runtime::invoke(page()->lockedCheckbox->callback);
  EXPECT_FALSE(page()->weekFile.get("startUnlocked").truthy());
  EXPECT_TRUE(page()->lock->visible);
  EXPECT_DOUBLE_EQ(page()->hiddenUntilUnlockCheckbox->getAlpha(), 1);
  page()->lockedCheckbox->setChecked(false);
  runtime::invoke(page()->lockedCheckbox->callback);
  EXPECT_TRUE(page()->weekFile.get("startUnlocked").truthy());
  EXPECT_FALSE(page()->lock->visible);
  EXPECT_DOUBLE_EQ(page()->hiddenUntilUnlockCheckbox->getAlpha(), 0.4);
}

TEST_F(WeekEditor, WhileAFieldHasFocusEscapeStaysAndEnterOnlyEndsTheFocus) {
  open();
  page()->songsInputText->setHasFocus(true);
  tap(SDLK_ESCAPE);
  // Sixty frames give a wrongly started switch time to show before the page is looked up again.
  step(60);
  ASSERT_NE(page(), nullptr) << "Escape typed into a field does not leave";
  EXPECT_EQ(flixel::FlxG::sound->volumeUpKeys->length(), 0) << "the volume keys are off while typing";
  // Enter only gives up the focus. With no field focused, the next Escape is taken as leave, and
  // 1.5 seconds cover the switch to the editor menu.
  tap(SDLK_RETURN);
  EXPECT_FALSE(page()->songsInputText->getHasFocus());
  tap(SDLK_ESCAPE);
  seconds(1.5);
  EXPECT_NE(screen<states::editors::MasterEditorMenu>(), nullptr);
}

TEST_F(WeekEditor, AnOpenedWeekKeepsUnknownKeysAndItsNameAndBadFilesChangeNothing) {
  open();
  // This week leaves out startUnlocked and difficulties and names one character, so the page has
  // to cope with absent keys and a short list; "mine" is a key the editor does not know.
  const std::string week7 = write("week7.json", R"({"weekName": "Seven", "mine": {"a": 1}, "weekCharacters": ["x"],
      "songs": [["S", "face", [1, 2, 3]]], "storyName": "Seventh"})");
  user.choose(week7);
  WeekEditorState::loadWeek();
  // The choice is handled over the following frames: the dialog's answer fills loadedWeek, then
  // the page on show takes it and rebuilds its fields.
  step(2);
  EXPECT_TRUE(traced("Successfully loaded file: week7"));
  EXPECT_EQ(page()->weekFileInputText->getText(), "week7");
  EXPECT_EQ(page()->songsInputText->getText(), "S");
  EXPECT_TRUE(page()->lockedCheckbox->getChecked()) << "no startUnlocked counts as locked";
  EXPECT_TRUE(page()->lock->visible);
  EXPECT_EQ(page()->difficultiesInputText->getText(), "");
  EXPECT_EQ(page()->boyfriendInputText->getText(), "") << "a short character list shows empty fields";
  EXPECT_FALSE(WeekEditorState::loadError);
  // The static is a hand-over slot. The page clears it after taking the week, otherwise the same
  // week would be loaded again on a later frame.
  EXPECT_TRUE(WeekEditorState::loadedWeek.isNull());
  // A second handle on the same record, kept to compare identity below: equal contents in a new
  // object would not pass.
  const Dynamic opened = page()->weekFile;

  // Each of these is refused: the page, the name and the record stay.
  const char* refused[] = {R"({"weekName": "No characters"})", R"({"weekName": null, "weekCharacters": []})",
                           R"([{"weekName": "a list", "weekCharacters": []}])", "not json at all {"};
  // In order, the rows lack weekCharacters, have a null weekName, wrap the week in a list, and are
  // not JSON. A week needs both keys at the top level of an object.
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    user.choose(write("bad.json", text));
    WeekEditorState::loadWeek();
    step(2);
    EXPECT_TRUE(WeekEditorState::loadError);
    EXPECT_EQ(WeekEditorState::weekFileName, "week7");
    EXPECT_EQ(page()->weekFile.asObject(), opened.asObject());
  }
  user.cancel();
  WeekEditorState::loadWeek();
  step(2);
  EXPECT_TRUE(traced("Cancelled file loading."));
  // The flag is still true from the last refused file, because a cancel neither sets nor clears
  // it.
  EXPECT_TRUE(WeekEditorState::loadError) << "a cancel leaves the last outcome";

  user.choose((folder_ / "out.json").string());
  WeekEditorState::saveWeek(page()->weekFile);
  step();
  EXPECT_EQ(user.requests().back().defaultName, "week7.json");
  // The unknown key is still there after opening and saving, nested and indented like the known
  // ones.
  const std::string saved = read(folder_ / "out.json");
  EXPECT_NE(saved.find("\"mine\": {\n\t\t\"a\": 1\n\t}"), std::string::npos) << saved;
}

TEST_F(WeekEditor, TheFreeplayPageEditsColourAndIconAndHandsTheSameWeekBack) {
  open();
  const Dynamic week = page()->weekFile;
  // The week is passed as a handle, so edits on the free play page land in the record that the
  // first page was showing.
  backend::MusicBeatState::switchState(runtime::make<WeekEditorFreeplayState>(week));
  seconds(1.5);
  ASSERT_NE(freeplay(), nullptr);
  EXPECT_EQ(freeplay()->grpSongs->length(), 3);
  EXPECT_EQ(freeplay()->iconInputText->getText(), "dad");

  tap(SDLK_UP);
  EXPECT_EQ(freeplay()->curSelected, 2) << "up on the first song selects the last";
  tap(SDLK_DOWN);
  EXPECT_EQ(freeplay()->curSelected, 0);

  freeplay()->bgColorStepperR->setValue(0);
  freeplay()->bgColorStepperG->setValue(255);
  freeplay()->bgColorStepperB->setValue(128);
  // The event names only the blue stepper, yet the colour that results has the new red and green
  // too: one change makes the page read all three.
  freeplay()->getEvent("change_numeric_stepper", freeplay()->bgColorStepperB.get(), Dynamic(128), Dynamic());
  EXPECT_EQ(freeplay()->bg->getColor(), 0x00FF80);
  EXPECT_EQ(freeplay()->copyColor(), "0,255,128");
  type(*freeplay()->iconInputText, "bf");
  EXPECT_EQ(freeplay()->iconArray->items[0]->getCharacter(), "bf");

  // Pasted colours: values past 255 stop there, signs go, words count 0; fewer than
  // three change nothing.
  tap(SDLK_DOWN);
  EXPECT_FALSE(freeplay()->pasteColor("10,20"));
  EXPECT_EQ(freeplay()->copyColor(), "146,113,253");
  // Traced by part: 300 is capped at 255, -20 loses its sign and becomes 20, and "abc" counts as
  // 0. The spaces around the text do not matter.
  EXPECT_TRUE(freeplay()->pasteColor(" 300,-20,abc "));
  EXPECT_EQ(freeplay()->copyColor(), "255,20,0");
  tap(SDLK_UP);
  EXPECT_EQ(freeplay()->copyColor(), "0,255,128") << "the first song kept its colour";

  backend::MusicBeatState::switchState(runtime::make<WeekEditorState>(freeplay()->weekFile));
  seconds(1.5);
  ASSERT_NE(page(), nullptr);
  // Compares the objects themselves, so a page that worked on a copy would fail even with equal
  // values.
  EXPECT_EQ(page()->weekFile.asObject(), week.asObject()) << "the same record comes back";
  EXPECT_EQ(names(page()->weekFile),
            R"([["Tumblewick","bf",[0,255,128]],["Fresh","dad",[255,20,0]],["Skirmel Feud","dad",[146,113,253]]])");
}

TEST_F(WeekEditor, AWeekOpenedOnTheFreeplayPageReplacesThePageWithoutAWipe) {
  start(runtime::make<WeekEditorFreeplayState>(Dynamic()));
  seconds(1);
  auto* before = freeplay();
  // Moves off the first song, so that finding selection 0 later proves the page was built anew and
  // did not just swap its list.
  before->changeSelection(1);
  user.choose(write("w2.json", R"({"weekName": "W", "weekCharacters": [], "songs": [["A", "gf", [1.6, 2, 3]]]})"));
  WeekEditorState::loadWeek();
  step(3);
  ASSERT_NE(freeplay(), nullptr);
  // The class is the same but the instance is not. The old pointer is only compared here and not
  // followed.
  EXPECT_NE(freeplay(), before);
  EXPECT_EQ(freeplay()->curSelected, 0);
  EXPECT_EQ(freeplay()->grpSongs->length(), 1);
  EXPECT_EQ(freeplay()->iconInputText->getText(), "gf");
  EXPECT_TRUE(WeekEditorState::loadedWeek.isNull());
  // With a single song, moving down wraps back to it and loads its colour into the steppers.
  tap(SDLK_DOWN);
  // The steppers hold whole numbers, so 1.6 shows as 2. The record must keep 1.6 until the user
  // changes a colour.
  EXPECT_EQ(freeplay()->copyColor(), "2,2,3");
  EXPECT_EQ(runtime::Json::stringify(freeplay()->weekFile.get("songs")), R"([["A","gf",[1.6,2,3]]])")
      << "looking at a song does not rewrite its colour";
}

TEST_F(WeekEditor, AShortSongEntryOfAnOpenedWeekIsLengthenedWithoutHoles) {
  start(runtime::make<WeekEditorFreeplayState>(runtime::Json::parse(R"({"weekName": "W", "songs": [["Solo"]]})")));
  seconds(1);
  EXPECT_EQ(freeplay()->iconInputText->getText(), "");
  freeplay()->bgColorStepperR->setValue(40);
  freeplay()->getEvent("change_numeric_stepper", freeplay()->bgColorStepperR.get(), Dynamic(40), Dynamic());
  // Changing the colour needs the third slot of an entry that has only a name, so the icon slot is
  // filled with an empty string on the way. Green and blue come from steppers that stand at 0.
  EXPECT_EQ(runtime::Json::stringify(freeplay()->weekFile.get("songs")), R"([["Solo","",[40,0,0]]])");
}

TEST_F(WeekEditor, AWeekWithNoSongsLeavesTheFreeplayPanelNothingToEdit) {
  start(runtime::make<WeekEditorFreeplayState>(runtime::Json::parse(R"({"weekName": "W", "songs": []})")));
  seconds(1);
  // Moving the selection, typing an icon and changing a colour all have no entry to act on here;
  // each must leave the empty list alone.
  tap(SDLK_DOWN);
  type(*freeplay()->iconInputText, "bf");
  freeplay()->getEvent("change_numeric_stepper", freeplay()->bgColorStepperR.get(), Dynamic(0), Dynamic());
  EXPECT_EQ(runtime::Json::stringify(freeplay()->weekFile.get("songs")), "[]");
}

TEST_F(WeekEditor, ASavedWeekShowsInTheStoryMenuAndFreePlay) {
  open();
  type(*page()->songsInputText, "Gribble Jig");
  type(*page()->displayNameInputText, "Made Here");
  // fs::remove deletes a single entry: for a link it takes the link and not its target. The
  // directories made next therefore belong to the test's own folder.
  fs::remove(folder_ / "mods");
  fs::create_directories(folder_ / "mods/weeks");
  user.choose((folder_ / "mods/weeks/madehere.json").string());
  WeekEditorState::saveWeek(page()->weekFile);
  step();

  backend::WeekData::reloadWeekFiles(true);
  // Loaded weeks are keyed by file name without the extension, so "madehere" comes from the name
  // chosen in the dialog and not from weekName.
  ASSERT_EQ(backend::WeekData::weeksLoaded.count("madehere"), 1u);
  backend::MusicBeatState::switchState(runtime::make<states::StoryMenuState>());
  seconds(1.5);
  auto* story = screen<states::StoryMenuState>();
  ASSERT_NE(story, nullptr);
  // The story menu shows names in capitals, while free play below keeps the song name as it was
  // typed.
  EXPECT_EQ(story->txtWeekTitle->getText(), "MADE HERE");
  EXPECT_EQ(story->txtTracklist->getText(), "GRIBBLE JIG\n");

  backend::MusicBeatState::switchState(runtime::make<states::FreeplayState>());
  seconds(1.5);
  auto* list = screen<states::FreeplayState>();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->songs->length(), 1);
  EXPECT_EQ(list->songs->items[0]->songName, "Gribble Jig");
}

}  // namespace
