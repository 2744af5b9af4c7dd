// The dialogue editor on the headless backend: lines added, removed and stepped
// through, the panel's fields, Enter's line-break marker, the bubble for each side, and
// files saved and opened through a scripted dialog.
#include "states/editors/DialogueEditorState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "runtime/Json.h"
#include "tests/support/EditorGame.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using states::editors::DialogueEditorState;

// Starts each test on a fresh editor screen and reads results from the record itself, so a test
// can tell what is stored from what the panel shows.
class DialogueEditor : public states::testing::EditorGame {
 protected:
  void SetUp() override {
    EditorGame::SetUp();
    start(runtime::make<DialogueEditorState>());
    // Long enough for the default text to finish: eight letters at 0.05 seconds take about 0.4
    // seconds.
    seconds(1);
  }
  DialogueEditorState* editor() { return screen<DialogueEditorState>(); }
  // Looked up on each call because opening a file replaces the whole record; a pointer kept from
  // before open() would belong to the old one.
  runtime::ArrayBase* lines() { return editor()->dialogueFile.get("dialogue").as<runtime::ArrayBase>(); }
  Dynamic line(int i) { return lines()->at(i); }
  // The answer is queued before the editor asks, and the step afterwards lets the exchange deliver
  // the record.
  void open(const std::string& text, const std::string& name = "opened.json") {
    user.choose(write(name, text));
    editor()->loadDialogue();
    step();
  }
  // A file of n lines whose texts are "line 1", "line 2", ...
  static std::string linesFile(int n) {
    // Leaves "sound" out on purpose of the keys, so these files also show what the editor does
    // with a line lacking it.
    std::string out = R"({"dialogue": [)";
    for (int i = 1; i <= n; ++i)
      out += std::string(i > 1 ? "," : "") + R"({"portrait": "dad", "expression": "talk", "text": "line )" +
             std::to_string(i) + R"(", "boxState": "normal", "speed": 0.05})";
    return out + "]}";
  }
};

TEST_F(DialogueEditor, ANewScreenHoldsOneDefaultLineAndSavesItsKeysInOrder) {
  ASSERT_EQ(lines()->length(), 1);
  EXPECT_EQ(editor()->selectedText->getText(), "Line: (1 / 1) - Press A or D to scroll");
  EXPECT_EQ(editor()->characterInputText->getText(), "bf");
  EXPECT_EQ(editor()->lineInputText->getText(), "coolswag");
  EXPECT_FALSE(editor()->angryCheckbox->getChecked());
  EXPECT_DOUBLE_EQ(editor()->speedStepper->getValue(), 0.05);
  EXPECT_EQ(editor()->daText->sound, "dialogue") << "an empty sound field types with the default sound";
  EXPECT_EQ(editor()->animText->getText(), "Animation: talk (1 / 1) - Press W or S to scroll");

  user.choose((folder_ / "out.json").string());
  editor()->saveDialogue();
  step();
  EXPECT_EQ(user.requests().back().defaultName, "dialogue.json");
  // Compares the raw text, so it pins the tab indentation and the key order set by
  // copyDefaultLine(), which a comparison of parsed values would partly hide.
  EXPECT_EQ(
      read(folder_ / "out.json"),
      "{\n\t\"dialogue\": [\n\t\t{\n\t\t\t\"sound\": \"\",\n\t\t\t\"speed\": 0.05,\n\t\t\t\"portrait\": \"bf\",\n"
      "\t\t\t\"boxState\": \"normal\",\n\t\t\t\"expression\": \"talk\",\n\t\t\t\"text\": \"coolswag\"\n\t\t}\n\t]\n}");
  // The exchange drops its file reference once the save is over.
  EXPECT_EQ(editor()->exchange.file(), nullptr);
}

TEST_F(DialogueEditor, KeysStepThroughLinesAndAddOrRemoveThem) {
  tap(SDLK_p);
  tap(SDLK_p);
  ASSERT_EQ(lines()->length(), 3);
  EXPECT_EQ(editor()->curSelected, 2);
  tap(SDLK_d);
  EXPECT_EQ(editor()->curSelected, 0) << "D on the last line selects the first";
  tap(SDLK_a);
  EXPECT_EQ(editor()->curSelected, 2) << "A on the first line selects the last";
  // A goes from index 2 to 1, and P then inserts at 2, between the second line and the old third
  // one.
  tap(SDLK_a);
  tap(SDLK_p);
  EXPECT_EQ(lines()->length(), 4);
  EXPECT_EQ(editor()->curSelected, 2) << "P on line 2 adds line 3 and selects it";
  EXPECT_EQ(editor()->selectedText->getText(), "Line: (3 / 4) - Press A or D to scroll");
  // D moves to index 3, the last of 4. After the removal 3 is past the end of the 3 remaining
  // lines, so the selection wraps to 0.
  tap(SDLK_d);
  tap(SDLK_o);
  EXPECT_EQ(lines()->length(), 3);
  EXPECT_EQ(editor()->curSelected, 0) << "removing the last line selects the first";
  // The first two presses shorten the list from 3 to 1; the third removes the last line and a
  // default one takes its place.
  for (int i = 0; i < 3; ++i) tap(SDLK_o);
  ASSERT_EQ(lines()->length(), 1) << "the only line removed leaves a fresh default one";
  EXPECT_EQ(line(0).get("text").toString(), "coolswag");
}

TEST_F(DialogueEditor, FieldsWriteTheSelectedLine) {
  type(*editor()->lineInputText, "Hello there");
  EXPECT_EQ(line(0).get("text").toString(), "Hello there");
  EXPECT_TRUE(editor()->daText->finishedText) << "a typed text shows at once";
  type(*editor()->characterInputText, "dad");
  EXPECT_EQ(line(0).get("portrait").toString(), "dad");
  EXPECT_TRUE(editor()->box->flipX) << "a portrait on the left mirrors the bubble";
  editor()->angryCheckbox->setChecked(true);
  // The call-back is invoked by hand in place of a click, since it is what writes the line and
  // redraws the bubble.
  runtime::invoke(editor()->angryCheckbox->callback);
  EXPECT_EQ(line(0).get("boxState").toString(), "angry");
  EXPECT_EQ(editor()->box->animation->getName(), "angry");
  // Changing the portrait keeps the checkbox as it is, so the centred portrait gets the angry form
  // of its own bubble.
  type(*editor()->characterInputText, "gf");
  EXPECT_FALSE(editor()->box->flipX);
  EXPECT_EQ(editor()->box->animation->getName(), "center-angry");

  // Pairs of typed and stored speed: 0.0004 lies under the 0.001 limit and becomes 0, and 0.2
  // passes unchanged.
  const std::pair<double, double> speeds[] = {{0.0004, 0}, {0.2, 0.2}};
  for (const auto& [typed, stored] : speeds) {
    editor()->speedStepper->setValue(typed);
    editor()->getEvent("change_numeric_stepper", editor()->speedStepper.get(), Dynamic(typed), Dynamic());
    EXPECT_DOUBLE_EQ(line(0).get("speed").toFloat(), stored);
    EXPECT_DOUBLE_EQ(editor()->daText->delay, stored);
  }
}

TEST_F(DialogueEditor, TheMouthFollowsTheTypingSpeed) {
  // 0 gives 24 + 0.05 * 96 = 28.8 and 0.175 gives 24 - 0.125 * 96 = 12, exactly the floor. 0.5
  // would come to -19.2 and is held at 12.
  const std::pair<double, double> cases[] = {{0, 28.8}, {0.05, 24}, {0.175, 12}, {0.5, 12}};
  for (const auto& [speed, fps] : cases) EXPECT_NEAR(DialogueEditorState::animationSpeedFor(speed), fps, 1e-9) << speed;
}

TEST_F(DialogueEditor, EnterInTheTextFieldAddsTheMarkerAndTheLineKeepsIt) {
  editor()->lineInputText->setHasFocus(true);
  // Puts the caret in the middle of the word to show that its position does not decide where the
  // marker goes.
  editor()->lineInputText->setCaretIndex(2);
  tap(SDLK_RETURN);
  EXPECT_EQ(editor()->lineInputText->getText(), "coolswag\\n") << "the marker goes at the end, wherever the caret";
  EXPECT_TRUE(editor()->lineInputText->getHasFocus());
  EXPECT_EQ(line(0).get("text").toString(), "coolswag\\n") << "what is saved is what the field shows";
  tap(SDLK_o);
  EXPECT_EQ(lines()->length(), 1) << "keys typed into a field do nothing";
  editor()->lineInputText->setHasFocus(false);
  editor()->characterInputText->setHasFocus(true);
  // Enter in a field other than the text adds no marker, and the field gives up the focus instead.
  tap(SDLK_RETURN);
  EXPECT_FALSE(editor()->characterInputText->getHasFocus());
  EXPECT_EQ(editor()->characterInputText->getText(), "bf");
}

TEST_F(DialogueEditor, AMissingOrOutsideTypingSoundIsSilent) {
  // The line keeps what the user typed even when it cannot be played; only the preview's sound is
  // cleared.
  for (const char* sound : {"no such sound", "../../../etc/passwd", "/tmp/x"}) {
    type(*editor()->soundInputText, sound);
    EXPECT_EQ(line(0).get("sound").toString(), sound);
    EXPECT_EQ(editor()->daText->sound, "") << sound;
  }
  type(*editor()->soundInputText, "pixelText");
  EXPECT_EQ(editor()->daText->sound, "pixelText");
  type(*editor()->soundInputText, "");
  EXPECT_EQ(editor()->daText->sound, "") << "an emptied field types silently while it is edited";
}

TEST_F(DialogueEditor, OpenedFilesKeepTheirKeysAndTheSelectionWhereItFits) {
  open(linesFile(8), "mydialogue.json");
  EXPECT_TRUE(traced("Successfully loaded file: mydialogue"));
  // Four steps from index 0 reach index 4, the fifth line, which fits a file of 8 but not one of
  // 3.
  for (int i = 0; i < 4; ++i) tap(SDLK_d);
  ASSERT_EQ(editor()->curSelected, 4);
  open(linesFile(8));
  EXPECT_EQ(editor()->curSelected, 4) << "line 5 of 8 stays selected";
  open(linesFile(3));
  EXPECT_EQ(editor()->curSelected, 0) << "line 5 is past a file of 3 lines";
  EXPECT_EQ(editor()->lineInputText->getText(), "line 1");
  EXPECT_EQ(line(0).get("sound").toString(), "") << "a selected line without sound gets an empty one";

  const Dynamic before = editor()->dialogueFile;
  // Four refused shapes: no dialogue at all, an empty list, a list at the top level, and a
  // dialogue that is a string.
  for (const char* text : {R"({"weekName": "x", "weekCharacters": []})", R"({"dialogue": []})",
                           R"([{"dialogue": [{}]}])", R"({"dialogue": "lines"})"}) {
    SCOPED_TRACE(text);
    open(text);
    // Compares object identity, so even an equal copy put in place of the old record would fail.
    EXPECT_EQ(editor()->dialogueFile.asObject(), before.asObject());
  }

  // Unknown keys and an entry that is a bare number are both accepted, because only the list and
  // its length are checked.
  open(R"({"extra": 1, "dialogue": [{"text": "hi", "mood": "odd"}, 5]})");
  EXPECT_EQ(editor()->lineInputText->getText(), "hi");
  EXPECT_DOUBLE_EQ(editor()->speedStepper->getValue(), 0);
  EXPECT_TRUE(line(0).get("speed").isNull()) << "showing a missing speed does not write one";
  tap(SDLK_d);  // onto the entry that is no line
  EXPECT_EQ(editor()->lineInputText->getText(), "");
  user.choose((folder_ / "back.json").string());
  editor()->saveDialogue();
  step();
  // Parsing and writing again removes the indentation but keeps the key order. The empty "sound"
  // is there because the first line was shown; the 5 was shown too and is unchanged.
  EXPECT_EQ(runtime::Json::stringify(runtime::Json::parse(read(folder_ / "back.json"))),
            R"({"extra":1,"dialogue":[{"text":"hi","mood":"odd","sound":""},5]})")
      << "an entry that is no line stays as it was until it is edited";
  // The first edit swaps the number for an empty record, so only the edited key appears and no
  // defaults are filled in.
  type(*editor()->lineInputText, "now a line");
  EXPECT_EQ(runtime::Json::stringify(line(1)), R"({"text":"now a line"})");
}

TEST_F(DialogueEditor, EscapeLeavesForTheEditorsMenu) {
  tap(SDLK_ESCAPE);
  EXPECT_TRUE(editor()->transitioning);
  // The flag is set as soon as the key is handled, but the menu is there only after the change of
  // screen has had time to run.
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
}

}  // namespace
