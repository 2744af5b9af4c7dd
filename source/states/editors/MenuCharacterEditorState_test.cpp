// The menu character editor on the headless backend: the slots, the offset keys, the
// panels, and files saved and opened through a scripted dialog.
#include "states/editors/MenuCharacterEditorState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "openfl/net/FileReference.h"
#include "runtime/Json.h"
#include "tests/support/EditorGame.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using states::editors::MenuCharacterEditorState;

// Each test begins with the editor open on slot 0 and the default record loaded.
class MenuCharacterEditor : public states::testing::EditorGame {
 protected:
  void SetUp() override {
    EditorGame::SetUp();
    start(runtime::make<MenuCharacterEditorState>());
    seconds(1);
  }
  MenuCharacterEditorState* editor() { return screen<MenuCharacterEditorState>(); }
  objects::MenuCharacter* slot(int i) { return editor()->grpWeekCharacters->member(i); }
  // The dialog's answer is queued before loadCharacter asks for it, and the step afterwards lets
  // the result reach the editor. The text is written to opened.json, which overwrites the file of
  // an earlier call.
  void open(const std::string& text) {
    user.choose(write("opened.json", text));
    editor()->loadCharacter();
    step();
  }
  // Flips the tick and then runs the call-back, so the handler sees the new state, just as it
  // relies on when Flip X reads getChecked().
  void click(flixel::addons::ui::FlxUICheckBox& box) {
    box.setChecked(!box.getChecked());
    runtime::invoke(box.callback);
  }
  // Shift stays down for the whole tap. The step after its release lets the editor see the key go
  // up before a later tap, which would otherwise still count as ten.
  void holdShift(int key) {
    keyDown(SDLK_LSHIFT);
    tap(key);
    keyUp(SDLK_LSHIFT);
    step();
  }
};

TEST_F(MenuCharacterEditor, OpensOnTheOpponentSlotAndSavesTheDefaultRecordInOrder) {
  // The first slot's place on a screen 1280 wide: 1280 * 0.25 - 150 = 170.
  EXPECT_DOUBLE_EQ(slot(0)->x, 170);
  EXPECT_DOUBLE_EQ(slot(0)->getAlpha(), 1);
  EXPECT_DOUBLE_EQ(slot(1)->getAlpha(), 0.2);
  EXPECT_DOUBLE_EQ(slot(2)->getAlpha(), 0.2);
  EXPECT_TRUE(editor()->opponentCheckbox->getChecked());
  EXPECT_FALSE(editor()->boyfriendCheckbox->getChecked());
  EXPECT_EQ(editor()->txtOffsets->getText(), "[0,0]");
  EXPECT_EQ(editor()->imageInputText->getText(), "Menu_Dad");

  user.choose((folder_ / "out.json").string());
  editor()->saveCharacter();
  step();
  // "Menu_Dad" is cut after its underscore and put in lower case.
  EXPECT_EQ(user.requests().back().defaultName, "dad.json");
  // Compared as whole text, so a change in key order, tabs or number format in the saved file
  // fails here.
  EXPECT_EQ(read(folder_ / "out.json"),
            "{\n\t\"idle_anim\": \"M Dad Idle\",\n\t\"image\": \"Menu_Dad\",\n"
            "\t\"position\": [\n\t\t0,\n\t\t0\n\t],\n\t\"flipX\": false,\n"
            "\t\"scale\": 1,\n\t\"confirm_anim\": \"M Dad Idle\"\n}");
  // The file reference is let go once the save is over.
  EXPECT_EQ(editor()->exchange.file(), nullptr);
}

TEST_F(MenuCharacterEditor, TheOfferedNameIsTheImageFieldsLastPieceInLowerCase) {
  // The last two cases cover an empty last piece, which leaves just the ending, and outer spaces
  // with two underscores, where the piece after the second one counts.
  const std::pair<const char*, const char*> cases[] = {
      {"Menu_Dad", "dad.json"}, {"menu_Big Boss", "bigboss.json"}, {"dad", "dad.json"},
      {"menu_", ".json"},       {"  a_b_Cee  ", "cee.json"},
  };
  for (const auto& [field, name] : cases) EXPECT_EQ(MenuCharacterEditorState::defaultFileName(field), name) << field;
}

TEST_F(MenuCharacterEditor, ArrowKeysMoveTheOffsetByOneOrTenWithShift) {
  // Three moves of 10 and one of 1 give 31.
  holdShift(SDLK_LEFT);
  holdShift(SDLK_LEFT);
  holdShift(SDLK_LEFT);
  tap(SDLK_LEFT);
  EXPECT_EQ(editor()->txtOffsets->getText(), "[31,0]");
  EXPECT_DOUBLE_EQ(slot(0)->offset->x, 31);
  // Down takes 1 from y and right takes 1 from x, which turns [31,0] into [30,-1].
  tap(SDLK_DOWN);
  tap(SDLK_RIGHT);
  EXPECT_EQ(runtime::Json::stringify(editor()->characterFile.get("position")), "[30,-1]");

  // Keys go to a focused field instead; Enter gives them back.
  editor()->idleInputText->setHasFocus(true);
  tap(SDLK_LEFT);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(editor()->txtOffsets->getText(), "[30,-1]");
  // Escape was pressed while the field had focus, so the editor must still be the current screen.
  ASSERT_NE(editor(), nullptr);
  tap(SDLK_RETURN);
  tap(SDLK_LEFT);
  EXPECT_EQ(editor()->txtOffsets->getText(), "[31,-1]");
}

TEST_F(MenuCharacterEditor, SpacePlaysTheStartPressOnlyInTheBoyfriendSlot) {
  // In slot 0 the space key is ignored, since "confirm" is played for the boyfriend slot alone.
  tap(SDLK_SPACE);
  EXPECT_EQ(slot(0)->animation->getName(), "idle");
  click(*editor()->boyfriendCheckbox);
  EXPECT_TRUE(editor()->boyfriendCheckbox->getChecked());
  EXPECT_FALSE(editor()->opponentCheckbox->getChecked());
  EXPECT_DOUBLE_EQ(slot(0)->getAlpha(), 0.2);
  EXPECT_DOUBLE_EQ(slot(1)->getAlpha(), 1);
  // The game's own boyfriend sheet has a start-press animation.
  editor()->characterFile = runtime::Json::parse(
      R"({"image": "menu_bf", "idle_anim": "bf menu idle", "confirm_anim": "bf menu confirm", "position": [0, 0]})");
  // Assigning the record shows nothing by itself; the reload builds the animations from it.
  editor()->reloadSelectedCharacter();
  tap(SDLK_SPACE);
  EXPECT_EQ(slot(1)->animation->getName(), "confirm");
  // At 24 frames a second this is 72 frames, time enough for the one-shot animation to end and
  // update() to start the idle.
  seconds(3);
  EXPECT_EQ(slot(1)->animation->getName(), "idle") << "the idle loops again once the start press ends";
  // A click on the ticked box keeps it ticked.
  click(*editor()->boyfriendCheckbox);
  EXPECT_TRUE(editor()->boyfriendCheckbox->getChecked());
}

TEST_F(MenuCharacterEditor, FieldsOnlyWriteTheRecordWhileScaleAndFlipShowAtOnce) {
  editor()->imageInputText->setInputText("menu_bf");
  // The event is handed over directly with the field as its sender, because getEvent picks the
  // record key by sender.
  editor()->getEvent("change_input_text", editor()->imageInputText.get(), Dynamic("menu_bf"), Dynamic());
  EXPECT_EQ(editor()->characterFile.get("image").toString(), "menu_bf");
  editor()->scaleStepper->setValue(2);
  editor()->getEvent("change_numeric_stepper", editor()->scaleStepper.get(), Dynamic(2.0), Dynamic());
  // The stepper's event reloads the preview, so the scale shows without a press of Reload Char.
  EXPECT_DOUBLE_EQ(slot(0)->scale->x, 2);
  click(*editor()->flipXCheckbox);
  EXPECT_TRUE(slot(0)->flipX);
  EXPECT_TRUE(editor()->characterFile.get("flipX").truthy());
  // Another slot shows the same record, flip included; the old slot gets its own back.
  click(*editor()->girlfriendCheckbox);
  EXPECT_TRUE(slot(2)->flipX);
  EXPECT_FALSE(slot(0)->flipX);
  // Slot 0 had a scale of 2; loading its default character again brings it back to 1.
  EXPECT_DOUBLE_EQ(slot(0)->scale->x, 1);
}

TEST_F(MenuCharacterEditor, AnOpenedFileReplacesTheRecordKeepsUnknownKeysAndSavesThemBack) {
  click(*editor()->girlfriendCheckbox);
  // Mixes a fractional position, a scale below the stepper's minimum and a key the editor does not
  // know.
  open(R"({"image": "menu_gf", "idle_anim": "gf menu idle", "confirm_anim": "x", "flipX": true,
           "position": [10.7, -4], "scale": 0.05, "mine": [1, 2]})");
  EXPECT_TRUE(traced("Successfully loaded file: opened"));
  EXPECT_EQ(editor()->txtOffsets->getText(), "[10.7,-4]");
  EXPECT_EQ(editor()->idleInputText->getText(), "gf menu idle");
  EXPECT_EQ(editor()->confirmInputText->getText(), "x");
  EXPECT_DOUBLE_EQ(editor()->scaleStepper->getValue(), 0.1) << "the stepper keeps its limits";
  EXPECT_DOUBLE_EQ(slot(2)->scale->x, 0.05) << "the preview uses the file's own value";
  EXPECT_TRUE(slot(2)->flipX);
  EXPECT_FALSE(editor()->flipXCheckbox->getChecked());
  EXPECT_FALSE(slot(2)->animation->exists("confirm")) << "only the boyfriend slot has a start press";
  // Up adds 1 to y, so -4 becomes -3, and the untouched x loses its fraction, from 10.7 to 10.
  tap(SDLK_UP);
  EXPECT_EQ(editor()->txtOffsets->getText(), "[10,-3]") << "fractions are cut off on the first move";

  user.choose((folder_ / "back.json").string());
  editor()->saveCharacter();
  step();
  EXPECT_EQ(user.requests().back().defaultName, "gf.json");
  const std::string saved = read(folder_ / "back.json");
  EXPECT_NE(saved.find("\"mine\": [\n\t\t1,\n\t\t2\n\t]"), std::string::npos) << saved;
  // The record's own number is saved, not the 0.1 shown by the stepper.
  EXPECT_NE(saved.find("\"scale\": 0.05"), std::string::npos) << saved;
}

TEST_F(MenuCharacterEditor, FilesOfAnotherKindOrShapeChangeNothingAndOddValuesStayUsable) {
  const Dynamic before = editor()->characterFile;
  // In turn: a week's record, a record with one of the two needed keys, a list holding the key
  // names as plain values, and a record whose idle_anim is null.
  for (const char* text : {R"({"weekName": "x", "weekCharacters": []})", R"({"idle_anim": "a"})",
                           R"(["idle_anim", "confirm_anim"])", R"({"idle_anim": null, "confirm_anim": "b"})"}) {
    SCOPED_TRACE(text);
    open(text);
    // Compares the objects themselves, so even an equal copy put in place of the record would
    // fail.
    EXPECT_EQ(editor()->characterFile.asObject(), before.asObject());
  }
  // Accepted, though nearly empty or holding the wrong kinds, and naming a sheet outside
  // the game's folders: nothing is read from there, and the keys still work.
  open(R"({"idle_anim": 5, "confirm_anim": "c", "image": "../../../etc/passwd", "position": "up", "scale": "big"})");
  EXPECT_NE(editor()->characterFile.asObject(), before.asObject());
  EXPECT_FALSE(slot(0)->visible);
  EXPECT_EQ(editor()->txtOffsets->getText(), "[0,0]");
  // The first move replaces the text "up" with a list that starts from 0, 0.
  tap(SDLK_LEFT);
  EXPECT_EQ(runtime::Json::stringify(editor()->characterFile.get("position")), "[1,0]");
  // A position with one number gets its second entry on the first move, counted from 0.
  editor()->characterFile = runtime::Json::parse(R"({"idle_anim": "a", "confirm_anim": "b", "position": [3]})");
  tap(SDLK_DOWN);
  EXPECT_EQ(runtime::Json::stringify(editor()->characterFile.get("position")), "[3,-1]");
}

}  // namespace
