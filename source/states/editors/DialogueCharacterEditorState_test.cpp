// The dialogue portrait editor on the headless backend: the two modes and their keys,
// the ghosts, the panels' expressions, and portrait files saved and opened through a
// scripted dialog.
#include "states/editors/DialogueCharacterEditorState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "lime/system/Clipboard.h"
#include "runtime/Json.h"
#include "tests/support/EditorGame.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using states::editors::DialogueCharacterEditorState;

// A portrait of the game's own sheet with two expressions.
constexpr const char* kTwoExpressions = R"({"image": "dad_portrait", "dialogue_pos": "right", "scale": 1,
  "position": [0, 0], "mine": true, "animations": [
  {"anim": "talk", "loop_name": "dad talking", "loop_offsets": [0, 0], "idle_name": "dad listening", "idle_offsets": [0, 0]},
  {"anim": "calm", "loop_name": "dad talking", "loop_offsets": [5, 6], "idle_name": "dad listening", "idle_offsets": [7, 8]}]})";

// Each test gets its own fixture, and so a newly started editor. Tests drive it with simulated
// keys, by setting widgets and then calling the handler a button or event would reach, and by
// answering file dialogs in advance. They then read the editor's public fields.
class PortraitEditor : public states::testing::EditorGame {
 protected:
  void SetUp() override {
    EditorGame::SetUp();
    start(runtime::make<DialogueCharacterEditorState>());
    seconds(1);
  }
  DialogueCharacterEditorState* editor() { return screen<DialogueCharacterEditorState>(); }
  // Read from the character on every call rather than cached, because opening a file replaces the
  // record. Keep the result only to compare with the record from before an open.
  Dynamic record() { return editor()->character->jsonFile; }
  runtime::ArrayBase* animations() { return record().get("animations").as<runtime::ArrayBase>(); }
  // The dialog's answer has to be queued before loadCharacter asks for it. The step then runs a
  // frame, so callers see the editor after the load. The name matters only where a test checks the
  // traced file name.
  void open(const std::string& text, const std::string& name = "opened.json") {
    user.choose(write(name, text));
    editor()->loadCharacter();
    step();
  }
  // Selecting the tab is not enough: the step gives the editor a frame to go over to the offset
  // mode before keys or ghosts are tested.
  void offsetMode() {
    editor()->UI_mainbox->setSelectedTabId("Animations");
    step();
  }
  // Shift stays down for the whole tap and is released before the last step, so a following plain
  // tap moves by 1 again and not by 10.
  void withShift(int key) {
    keyDown(SDLK_LSHIFT);
    tap(key);
    keyUp(SDLK_LSHIFT);
    step();
  }
};

TEST_F(PortraitEditor, StartsInCharacterModeOnTheDefaultPortrait) {
  EXPECT_EQ(editor()->UI_mainbox->getSelectedTabId(), "Character");
  EXPECT_EQ(editor()->tipText->getText(), DialogueCharacterEditorState::TIP_TEXT_MAIN);
  // The lengths pin the two help texts, so a lost line feed or a stray character fails here
  // without the texts being repeated.
  EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_MAIN.size(), 136u);
  EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_OFFSET.size(), 251u);
  // In character mode the ghosts are hidden by alpha 0. The visible flag is a separate switch,
  // which H works in offset mode.
  EXPECT_DOUBLE_EQ(editor()->ghostLoop->getAlpha(), 0);
  EXPECT_DOUBLE_EQ(editor()->ghostIdle->getAlpha(), 0);
  // The label counts from 1 while curAnim counts from 0.
  EXPECT_EQ(editor()->animText->getText(), "Animation: talk (1 / 1) - Press W or S to scroll");
  // The default portrait sits on the right: only that box is ticked, the bubble unmirrored.
  EXPECT_TRUE(editor()->rightCheckbox->getChecked());
  EXPECT_FALSE(editor()->leftCheckbox->getChecked());
  EXPECT_FALSE(editor()->box->flipX);
  EXPECT_EQ(editor()->imageInputText->getText(), "bf_portrait");
  EXPECT_EQ(DialogueCharacterEditorState::defaultFileName(editor()->imageInputText->getText()), "bf.json");
}

TEST_F(PortraitEditor, OffsetKeysMoveTheSelectedExpressionAndTheRedGhostAtOnce) {
  offsetMode();
  EXPECT_EQ(editor()->tipText->getText(), DialogueCharacterEditorState::TIP_TEXT_OFFSET);
  EXPECT_DOUBLE_EQ(editor()->ghostLoop->getAlpha(), 0.6);
  // The portrait's group goes to alpha 0 in offset mode, leaving the two ghosts to be compared
  // without it.
  EXPECT_DOUBLE_EQ(editor()->mainGroup->getAlpha(), 0);
  // W, A, S and D act on the loop offsets and the arrows on the idle ones. A sprite's offset is
  // subtracted from its drawn position, so moving left or up raises the number. Shift+A gives x
  // +10 and W gives y +1, hence [10,1]; Right and Down give [-1,-1].
  withShift(SDLK_a);
  tap(SDLK_w);
  tap(SDLK_RIGHT);
  tap(SDLK_DOWN);
  const Dynamic entry = animations()->at(0);
  EXPECT_EQ(runtime::Json::stringify(entry.get("loop_offsets")), "[10,1]");
  EXPECT_EQ(runtime::Json::stringify(entry.get("idle_offsets")), "[-1,-1]");
  EXPECT_EQ(editor()->offsetLoopText->getText(), "Loop: [10,1]");
  EXPECT_EQ(editor()->offsetIdleText->getText(), "Idle: [-1,-1]");
  // The ghosts take the new offsets straight from the nudge, with no reload of the portrait in
  // between.
  EXPECT_DOUBLE_EQ(editor()->ghostLoop->offset->x, 10);
  EXPECT_DOUBLE_EQ(editor()->ghostIdle->offset->y, -1);

  // H cycles the ghosts: blue alone, red alone, both.
  tap(SDLK_h);
  // A ghost shown alone is drawn at full alpha. With both on screen each goes back to 0.6, so that
  // one can be seen through the other.
  EXPECT_FALSE(editor()->ghostLoop->visible);
  EXPECT_DOUBLE_EQ(editor()->ghostIdle->getAlpha(), 1);
  tap(SDLK_h);
  EXPECT_TRUE(editor()->ghostLoop->visible);
  EXPECT_FALSE(editor()->ghostIdle->visible);
  EXPECT_DOUBLE_EQ(editor()->ghostLoop->getAlpha(), 1);
  tap(SDLK_h);
  EXPECT_TRUE(editor()->ghostIdle->visible);
  EXPECT_DOUBLE_EQ(editor()->ghostIdle->getAlpha(), 0.6);

  user.choose((folder_ / "out.json").string());
  editor()->saveCharacter();
  step();
  const std::string saved = read(folder_ / "out.json");
  // The file is indented with tabs, one array element to a line: root members at one tab,
  // expressions at two, their members at three and the offsets at four.
  EXPECT_NE(saved.find("\"loop_offsets\": [\n\t\t\t\t10,\n\t\t\t\t1\n\t\t\t]"), std::string::npos) << saved;
}

// An expression whose offsets are missing, short or not numbers gets a whole x, y pair
// from its first nudge.
TEST_F(PortraitEditor, ANudgeCompletesTheOffsetPair) {
  struct Case {
    const char* offsets;  // the idle_offsets member of the file's one expression
    int key;
    const char* after;
  };
  // A missing or non-numeric part counts as 0 and a usable one is kept. [4] with Down keeps x 4
  // and takes y from 0 to -1; the number 7 is no list, so Up starts from 0, 0 and gives [0,1].
  const Case cases[] = {
      {"", SDLK_LEFT, "[1,0]"},        {"", SDLK_UP, "[0,1]"},           {R"("idle_offsets": [],)", SDLK_RIGHT, "[-1,0]"},
      {R"("idle_offsets": [4],)", SDLK_DOWN, "[4,-1]"}, {R"("idle_offsets": ["x", null],)", SDLK_LEFT, "[1,0]"},
      {R"("idle_offsets": 7,)", SDLK_UP, "[0,1]"},      {R"("idle_offsets": [2, 3],)", SDLK_LEFT, "[3,3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsets);
    // The snippet is spliced in between two members, so it must bring its own trailing comma.
    open(std::string(R"({"image": "dad_portrait", "dialogue_pos": "left", "animations": [{"anim": "talk", )") +
         c.offsets + R"( "loop_name": "dad talking", "idle_name": "dad listening"}]})");
    offsetMode();
    tap(c.key);
    EXPECT_EQ(runtime::Json::stringify(animations()->at(0).get("idle_offsets")), c.after);
    // Going back to the character tab makes the next round's offsetMode a real change of tab, made
    // after its file is opened.
    editor()->UI_mainbox->setSelectedTabId("Character");
    step();
  }
}

TEST_F(PortraitEditor, CameraKeysZoomWithinTheirLimitsAndRPutsEverythingBack) {
  // Five seconds is longer than the zoom needs to reach its limit, so the exact comparisons check
  // the clamp at 0.1 and at 1, not the zoom speed.
  keyDown(SDLK_q);
  seconds(5);
  keyUp(SDLK_q);
  step();
  EXPECT_DOUBLE_EQ(editor()->camGame->getZoom(), 0.1);
  keyDown(SDLK_e);
  seconds(5);
  keyUp(SDLK_e);
  step();
  EXPECT_DOUBLE_EQ(editor()->camGame->getZoom(), 1);
  keyDown(SDLK_j);
  seconds(1);
  keyUp(SDLK_j);
  step();
  // Holding J scrolls at about 300 pixels a second. The tolerance of 6 absorbs a frame more or
  // less, which would be 5 pixels at 60 frames a second.
  EXPECT_NEAR(editor()->mainGroup->x, 300, 6);
  // The bubble's group and the ghosts must scroll together with the portrait, or the offsets would
  // be judged against the wrong place.
  EXPECT_DOUBLE_EQ(editor()->hudGroup->x, editor()->mainGroup->x);
  EXPECT_DOUBLE_EQ(editor()->ghostLoop->x, editor()->character->x);
  tap(SDLK_h);
  EXPECT_FALSE(editor()->hudGroup->visible) << "H in character mode hides the bubble";
  tap(SDLK_r);
  EXPECT_DOUBLE_EQ(editor()->mainGroup->x, 0);
  EXPECT_TRUE(editor()->hudGroup->visible);
}

TEST_F(PortraitEditor, ExpressionsAreAddedUpdatedAndRemovedByTrimmedName) {
  open(kTwoExpressions);
  ASSERT_EQ(editor()->animationArray->items, (std::vector<std::string>{"talk", "calm"}));
  // The drop-down passes its choice as an index in text form, so "1" is the second expression.
  editor()->pickAnimation("1");
  EXPECT_EQ(editor()->curSelectedAnim, "calm");
  EXPECT_EQ(editor()->offsetLoopText->getText(), "Loop: [5,6]");
  EXPECT_EQ(editor()->loopInputText->getText(), "dad talking");

  editor()->animationInputText->setInputText("  calm ");
  editor()->loopInputText->setInputText("dad listening");
  editor()->addOrUpdateAnimation();
  EXPECT_EQ(animations()->length(), 2) << "an existing name is updated, not added";
  // An update rewrites the names from the fields but keeps the offsets already tuned. The text
  // comparison also fixes the member order, which stays as in the opened file.
  EXPECT_EQ(
      runtime::Json::stringify(animations()->at(1)),
      R"({"anim":"calm","loop_name":"dad listening","loop_offsets":[5,6],"idle_name":"dad listening","idle_offsets":[7,8]})");

  editor()->animationInputText->setInputText("shout");
  editor()->addOrUpdateAnimation();
  ASSERT_EQ(animations()->length(), 3);
  // The loop and idle fields still hold the previous names, so the new expression takes them over,
  // with both offset pairs at zero.
  EXPECT_EQ(
      runtime::Json::stringify(animations()->at(2)),
      R"({"loop_name":"dad listening","idle_offsets":[0,0],"idle_name":"dad listening","anim":"shout","loop_offsets":[0,0]})");
  EXPECT_EQ(editor()->animationArray->length(), 3);

  // Removal goes by the name field. The drop-down is set to the same name to reach the case where
  // the removed expression is also the picked one.
  editor()->animationDropDown->setSelectedLabel("calm");
  editor()->animationInputText->setInputText("calm");
  editor()->removeAnimation();
  EXPECT_EQ(animations()->length(), 2);
  EXPECT_EQ(editor()->ghostLoop->animation->getName(), "talk") << "removing the picked one shows the first";
  EXPECT_EQ(editor()->animationInputText->getText(), "");
  editor()->animationInputText->setInputText("nothing like it");
  editor()->removeAnimation();
  EXPECT_EQ(animations()->length(), 2);

  // Every expression removed: the preview stays usable.
  for (const char* name : {"talk", "shout"}) {
    // A removal clears the name field, so it has to be filled again each round.
    editor()->animationInputText->setInputText(name);
    editor()->removeAnimation();
  }
  EXPECT_EQ(animations()->length(), 0);
  // The drop-down's list keeps one entry even when the record has no expressions, so its length is
  // not a count of them.
  EXPECT_EQ(editor()->animationArray->items, std::vector<std::string>{""});
  // Stepping, previewing, switching mode and nudging all look up the current expression; here each
  // must cope with there being none.
  tap(SDLK_s);
  tap(SDLK_SPACE);
  offsetMode();
  tap(SDLK_a);
  editor()->UI_mainbox->setSelectedTabId("Character");
  step(2);
  EXPECT_EQ(editor()->animText->getText(), "Animation:  (1 / 0) - Press W or S to scroll");
}

TEST_F(PortraitEditor, WAndSStepThroughTheExpressionsAndWrap) {
  open(kTwoExpressions);
  tap(SDLK_s);
  EXPECT_EQ(editor()->curAnim, 1);
  tap(SDLK_s);
  EXPECT_EQ(editor()->curAnim, 0) << "S on the last goes to the first";
  tap(SDLK_w);
  EXPECT_EQ(editor()->curAnim, 1) << "W on the first goes to the last";
  EXPECT_EQ(editor()->animText->getText(), "Animation: calm (2 / 2) - Press W or S to scroll");
}

TEST_F(PortraitEditor, AnOpenedFileReplacesTheRecordAndHoldsItsValuesPastTheSteppers) {
  open(R"({"image": "Old Man_Sad", "dialogue_pos": "left", "scale": 20, "position": [30], "animations": []})",
       "happy_face.json");
  EXPECT_TRUE(traced("Successfully loaded file: happy_face"));
  EXPECT_TRUE(editor()->leftCheckbox->getChecked());
  EXPECT_FALSE(editor()->rightCheckbox->getChecked());
  EXPECT_TRUE(editor()->box->flipX);
  // The stepper stops at its maximum of 10 while the record keeps the file's 20, so showing a
  // value must not write the clamped one back.
  EXPECT_DOUBLE_EQ(editor()->scaleStepper->getValue(), 10);
  EXPECT_DOUBLE_EQ(editor()->xStepper->getValue(), 30);
  EXPECT_DOUBLE_EQ(editor()->yStepper->getValue(), 0) << "a position of one entry gives y 0";
  EXPECT_DOUBLE_EQ(record().get("scale").toFloat(), 20);
  EXPECT_EQ(DialogueCharacterEditorState::defaultFileName(editor()->imageInputText->getText()), "oldman.json");

  // The y stepper lengthens the short position list.
  editor()->yStepper->setValue(-40);
  // The event is sent by hand, as the interface would after a click. It writes y at index 1, so
  // [30] grows to [30,-40].
  editor()->getEvent("change_numeric_stepper", editor()->yStepper.get(), Dynamic(-40.0), Dynamic());
  EXPECT_EQ(runtime::Json::stringify(record().get("position")), "[30,-40]");

  const Dynamic before = record();
  // A portrait file is known by a dialogue_pos that is not null on an object. The list holding
  // that word shows that finding the text somewhere in the file is not enough.
  for (const char* text : {R"({"idle_anim": "a", "confirm_anim": "b"})", R"({"dialogue": [{}]})", R"(["dialogue_pos"])",
                           R"({"dialogue_pos": null})"}) {
    SCOPED_TRACE(text);
    open(text);
    // Comparing the objects themselves shows that a refused file leaves the very same record in
    // place, not an equal copy.
    EXPECT_EQ(record().asObject(), before.asObject());
  }
  // A sheet outside the game's folders is not read; the editor goes on without one.
  open(R"({"dialogue_pos": "sideways", "image": "../../../../etc/passwd", "animations": 3})");
  EXPECT_FALSE(editor()->leftCheckbox->getChecked() || editor()->centerCheckbox->getChecked() ||
               editor()->rightCheckbox->getChecked());
  EXPECT_EQ(editor()->character->getFrames(), nullptr);
  editor()->animationInputText->setInputText("new");
  editor()->addOrUpdateAnimation();
  // The file gave the number 3 for its animations, so adding has to put a list in its place first.
  EXPECT_EQ(animations()->length(), 1) << "a list is made for the first expression";
}

TEST_F(PortraitEditor, ClipboardAddDropsOneFinalVAndTheClipboardsLineFeeds) {
  lime::system::Clipboard::setText("one\ntwo\n");
  // The dropped letter may be of either case, and just one goes: "vv" keeps its first v.
  const std::pair<const char*, const char*> cases[] = {
      {"", "onetwo"}, {"abcV", "abconetwo"}, {"vv", "vonetwo"}, {"abc", "abconetwo"}};
  for (const auto& [prefix, result] : cases)
    EXPECT_EQ(DialogueCharacterEditorState::ClipboardAdd(prefix), result) << prefix;
}

TEST_F(PortraitEditor, TheOfferedNameIsTheImageFieldsFirstPiece) {
  // Without an underscore the whole text is the first piece, so "  hero  " only loses its spaces.
  const std::pair<const char*, const char*> cases[] = {
      {"Hero_Smile", "hero.json"}, {"Old Man_Sad", "oldman.json"}, {"  hero  ", "hero.json"}, {"", ".json"}};
  for (const auto& [field, name] : cases)
    EXPECT_EQ(DialogueCharacterEditorState::defaultFileName(field), name) << field;
}

}  // namespace
