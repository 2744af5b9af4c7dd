/*
 * Keeps the record in dialogueFile in step with a panel of fields and a live preview. create()
 * builds the widgets and ends in changeText(), the path from record to screen: it picks a line,
 * fills the fields and replays portrait and text. The way back runs through getEvent(), the
 * checkbox call-back and keys(), which write into the line that editedLine() returns. Both
 * directions share curSelected, an index into the file's lines, and curAnim, an index into the
 * portrait's animations. Code that swaps the record or alters the list therefore calls
 * changeText() afterwards, as loading, adding and removing do.
 */
#include "states/editors/DialogueEditorState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/SafePath.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "states/editors/EditorRecord.h"
#include "states/editors/PortraitPreview.h"

namespace states::editors {

using cutscenes::DialogueBoxVorta;
using flixel::FlxG;
using flixel::addons::ui::FlxUIInputText;
using flixel::addons::ui::FlxUINumericStepper;
using Key = flixel::input::keyboard::FlxKey;
using runtime::Dynamic;
using runtime::Ref;
using R = EditorRecord;

// Not constant, because the registration at the end publishes it as a static field. create()
// copies the value into defaultLine, so a change made later does not reach the lines this screen
// adds.
std::string DialogueEditorState::DEFAULT_TEXT = "coolswag";
double DialogueEditorState::DEFAULT_SPEED = 0.05;
std::string DialogueEditorState::DEFAULT_BUBBLETYPE = "normal";

namespace {

constexpr const char* kNoAnimations = "ERROR! NO ANIMATIONS FOUND";

}  // namespace

// Accepts a record whose "dialogue" is a list with at least one entry. The entries themselves are
// not checked, so {"dialogue": [5]} passes; selectedLine() and editedLine() have to cope with such
// an entry.
bool DialogueEditorState::isDialogueFile(const Dynamic& record) {
  auto* list = R::list(record, "dialogue");
  return R::isRecord(record) && list && list->length() > 0;
}

// Each extra 0.01 seconds per letter takes 0.96 frames off the rate. 0.05 gives 24, 0 gives 24 +
// 4.8 = 28.8, and 0.175 gives 24 - 12 = 12, the floor that slower typing stays on.
double DialogueEditorState::animationSpeedFor(double secondsPerLetter) {
  return std::clamp(24 - (secondsPerLetter - 0.05) / 5 * 480, 12.0, 48.0);
}

// Builds a new object on each call, so that editing one added line cannot change another. The
// order of the setField calls is the order of the keys in a saved file.
Dynamic DialogueEditorState::copyDefaultLine() const {
  auto line = runtime::make<runtime::Anon>();
  line->setField("sound", Dynamic(""));
  line->setField("speed", R::get(defaultLine, "speed"));
  line->setField("portrait", R::get(defaultLine, "portrait"));
  line->setField("boxState", R::get(defaultLine, "boxState"));
  line->setField("expression", R::get(defaultLine, "expression"));
  line->setField("text", R::get(defaultLine, "text"));
  return Dynamic(line);
}

// Although const, this can change the record: a missing list is made and an empty one receives a
// default line. The pointer does not own the list, so fetch it again after dialogueFile is
// replaced.
runtime::ArrayBase* DialogueEditorState::lines() const {
  runtime::ArrayBase* list = R::ensureList(dialogueFile, "dialogue");
  if (list && list->length() == 0) list->push(copyDefaultLine());
  return list;
}

// Gives null when there is no list or curSelected lies outside it. Otherwise the entry is returned
// as it is, even when it is not a record.
Dynamic DialogueEditorState::selectedLine() const {
  runtime::ArrayBase* list = lines();
  if (!list || curSelected < 0 || curSelected >= list->length()) return Dynamic();
  return list->at(curSelected);
}

// Use this for writing and selectedLine() for showing, so that merely stepping over an odd entry
// leaves it intact. An entry such as 5 is replaced in the list by an empty record, without the
// default keys; an index outside the list still gives null.
Dynamic DialogueEditorState::editedLine() {
  Dynamic line = selectedLine();
  runtime::ArrayBase* list = lines();
  if (R::isRecord(line) || !list || curSelected < 0 || curSelected >= list->length()) return line;
  line = Dynamic(runtime::make<runtime::Anon>());
  list->setAt(curSelected, line);
  return line;
}

// The result is null when the portrait's file has no such list, so callers check it before using
// its length.
runtime::ArrayBase* DialogueEditorState::animations() const {
  return character ? R::list(character->jsonFile, "animations") : nullptr;
}

// An index outside the list gives an empty name, which lets showExpressionLine() ask without
// checking first.
std::string DialogueEditorState::animName(int index) const {
  auto* list = animations();
  if (!list || index < 0 || index >= list->length()) return {};
  return R::text(list->at(index), "anim");
}

// The default line comes first because the file is made from a copy of it. changeText() comes
// after every widget, since it touches the portrait, the bubble, the panel, both labels and the
// typed text.
void DialogueEditorState::create() {
  persistentUpdate = persistentDraw = true;
  FlxG::camera()->bgColor = int(0xFF808080);

  auto line = runtime::make<runtime::Anon>();
  line->setField("portrait", Dynamic(cutscenes::DialogueCharacter::DEFAULT_CHARACTER));
  line->setField("expression", Dynamic("talk"));
  line->setField("text", Dynamic(DEFAULT_TEXT));
  line->setField("boxState", Dynamic(DEFAULT_BUBBLETYPE));
  line->setField("speed", Dynamic(0.05));
  line->setField("sound", Dynamic(""));
  defaultLine = Dynamic(line);
  auto file = runtime::make<runtime::Anon>();
  file->setField("dialogue", Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{copyDefaultLine()})));
  dialogueFile = Dynamic(file);

  character = runtime::make<cutscenes::DialogueCharacter>(0, 0, Dynamic());
  character->scrollFactor->set(0, 0);
  // Flixel draws members in the order they are added, so the portrait lies under the bubble and
  // the typed text on top of both.
  add(character.get());

  box = PortraitPreview::speechBubble(true);
  add(box.get());

  addEditorBox();
  FlxG::mouse->setVisible(true);
  auto help = EditorKit::hudText(
      10, FlxG::width - 20, 16, "left",
      "Press O to remove the current dialogue line, Press P to add another line after the current one.");
  selectedText = EditorKit::hudText(32, FlxG::width - 20, 24, "left");
  animText = EditorKit::hudText(62, FlxG::width - 20, 24, "left");
  for (auto* text : {help.get(), selectedText.get(), animText.get()}) {
    text->scrollFactor->set(0, 0);
    add(text);
  }

  daText = runtime::make<objects::TypedAlphabet>(DialogueBoxVorta::DEFAULT_TEXT_X, DialogueBoxVorta::DEFAULT_TEXT_Y,
                                                 DEFAULT_TEXT);
  daText->setScale(0.7, 0.7);
  add(daText.get());
  changeText();
  MusicBeatState::create();
}

void DialogueEditorState::addEditorBox() {
  UI_box = EditorKit::tabMenu({"Dialogue Line"}, 250, 210);
  UI_box->x = FlxG::width - UI_box->getWidth() - 10;
  UI_box->y = 10;
  UI_box->setAlpha(0.8);
  addDialogueLineUI();
  add(UI_box.get());
}

void DialogueEditorState::addDialogueLineUI() {
  auto tab = EditorKit::page("Dialogue Line");
  characterInputText = EditorKit::field(10, 20, 80, cutscenes::DialogueCharacter::DEFAULT_CHARACTER);
  speedStepper = runtime::make<FlxUINumericStepper>(10, characterInputText->y + 40, 0.005, 0.05, 0, 0.5, 3);
  // The screen owns the box, so its call-back reaches the screen by plain pointer.
  DialogueEditorState* self = this;
  // Runs after the box has changed its state, so both the bubble and the stored value follow the
  // new one. The bubble is redrawn from the checkbox, not from the line, which is why the two
  // steps do not depend on each other.
  angryCheckbox = EditorKit::checkBox(speedStepper->x + 120, speedStepper->y, "Angry Textbox", 200, [self] {
    self->updateTextBox();
    R::set(self->editedLine(), "boxState", Dynamic(self->angryCheckbox->getChecked() ? "angry" : "normal"));
  });
  soundInputText = EditorKit::field(10, speedStepper->y + 40, 150);
  lineInputText = EditorKit::field(10, soundInputText->y + 35, 200, DEFAULT_TEXT);
  auto load = EditorKit::button(20, lineInputText->y + 25, "Load Dialogue", [self] { self->loadDialogue(); });
  auto save = EditorKit::button(load->x + 120, load->y, "Save Dialogue", [self] { self->saveDialogue(); });

  tab->add(EditorKit::label(10, speedStepper->y, "Interval/Speed (ms):").get());
  tab->add(EditorKit::label(10, characterInputText->y, "Character:").get());
  tab->add(EditorKit::label(10, soundInputText->y, "Sound file name:").get());
  tab->add(EditorKit::label(10, lineInputText->y, "Text:").get());
  tab->add(characterInputText.get());
  tab->add(angryCheckbox.get());
  tab->add(speedStepper.get());
  tab->add(soundInputText.get());
  tab->add(lineInputText.get());
  tab->add(load.get());
  tab->add(save.get());
  // update() passes this list to EditorKit::typing(), which decides whether keys() runs. A new
  // text field has to be added here, or letters such as O and P typed into it would also remove
  // and add lines.
  for (auto& field : {characterInputText, soundInputText, lineInputText})
    blockPressWhileTypingOn->items.push_back(field);
  UI_box->addGroup(tab.get());
}

void DialogueEditorState::showExpressionLine() {
  auto* list = animations();
  const int count = list ? list->length() : 0;
  animText->setText("Animation: " + animName(curAnim) + " (" + std::to_string(curAnim + 1) + " / " +
                    std::to_string(count) + ") - Press W or S to scroll");
}

// Takes a bare name: "pixelText" is looked up as sounds/pixelText.ogg. The path check stands
// before the lookup, so a name it refuses is not searched for on disk.
void DialogueEditorState::setTypingSound(const std::string& name) {
  // A sound that is not there (or names a file outside the game's folders) types
  // silently instead of failing on every letter.
  const bool there = !name.empty() && backend::SafePath::isSafe(name) &&
                     backend::Paths::fileExists("sounds/" + name + ".ogg", "SOUND");
  daText->sound = there ? name : std::string();
}

// Moves the selection by `add` and shows the line found there. With 3 lines, index 2 plus 1 wraps
// to 0 and index 0 minus 1 wraps to 2. With 0 the index stays unless the list has become too short
// for it, in which case the first line is selected.
void DialogueEditorState::changeText(int add) {
  runtime::ArrayBase* list = lines();
  const int count = list ? list->length() : 0;
  curSelected += add;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  const Dynamic line = selectedLine();
  characterInputText->setInputText(R::text(line, "portrait"));
  lineInputText->setInputText(R::text(line, "text"));
  angryCheckbox->setChecked(R::text(line, "boxState") == "angry");
  speedStepper->setValue(R::number(line, "speed", 0));
  // Showing a line without a sound writes an empty one into the record, so it appears in the next
  // save. A missing speed is only shown as 0 and is not written.
  if (R::get(line, "sound").isNull()) R::set(line, "sound", Dynamic(""));
  soundInputText->setInputText(R::text(line, "sound"));

  // Read back from the stepper, so typing uses the value the panel holds after the stepper has
  // taken it.
  daText->delay = speedStepper->getValue();
  const std::string sound = R::trimmed(soundInputText->getText());
  // A blank name falls back to the "dialogue" sound here, whereas getEvent() passes the field's
  // text on unchanged, so a field being emptied types silently.
  setTypingSound(sound.empty() ? "dialogue" : soundInputText->getText());

  // The index belonged to the previous portrait's list, and reloadText() below reads it, so it is
  // reset before the new portrait is loaded.
  curAnim = 0;
  character->reloadCharacterJson(characterInputText->getText());
  reloadCharacter();
  reloadText(false);
  updateTextBox();

  auto* entries = animations();
  if (entries && entries->length() > 0) {
    const std::string expression = R::text(line, "expression");
    // When no entry carries the line's expression, curAnim stays 0 and the first animation is
    // shown; the line's own value is left as it was.
    for (int i = 0; i < entries->length(); ++i)
      if (R::isRecord(entries->at(i)) && animName(i) == expression) {
        curAnim = i;
        break;
      }
    // Played again because reloadCharacter() and reloadText() have already started an animation
    // without knowing the line's expression.
    character->playAnim(Dynamic(animName(curAnim)), daText->finishedText);
    showExpressionLine();
  } else {
    animText->setText(kNoAnimations);
  }
  characterAnimSpeed();
  selectedText->setText("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(count) +
                        ") - Press A or D to scroll");
}

// Sets the rate on the animation playing at this moment, not on the portrait as a whole, so it
// comes after the playAnim() calls in reloadCharacter() and reloadText().
void DialogueEditorState::characterAnimSpeed() {
  if (auto* current = character->animation->curAnim())
    current->setFrameRate(animationSpeedFor(speedStepper->getValue()));
}

// Rebuilds the portrait from character->jsonFile, so reloadCharacterJson() has to run first, as it
// does in both callers.
void DialogueEditorState::reloadCharacter() {
  PortraitPreview::reload(*character, character->jsonFile);
  PortraitPreview::place(*character, character->jsonFile);
  character->playAnim();
  characterAnimSpeed();
  if (character->animation->curAnim() && animations())
    showExpressionLine();
  else
    animText->setText(kNoAnimations);
}

// With true the whole text appears at once, as while typing into the field. With false it is typed
// out from the start, and the mouth moves too unless the delay is 0.
void DialogueEditorState::reloadText(bool skipDialogue) {
  const std::string typed = lineInputText->getText();
  daText->set_text(typed.empty() ? " " : typed);
  if (skipDialogue) {
    daText->finishText();
  } else if (daText->delay > 0) {
    auto* entries = animations();
    if (entries && curAnim < entries->length()) character->playAnim(Dynamic(animName(curAnim)));
    characterAnimSpeed();
  }
  // Put back to the base height before the check; otherwise each reload of a text with more than
  // two rows would lift it by another LONG_TEXT_ADD.
  daText->y = DialogueBoxVorta::DEFAULT_TEXT_Y;
  if (daText->rows > 2) daText->y -= DialogueBoxVorta::LONG_TEXT_ADD;
  std::string shown = typed.empty() ? "(Empty)" : typed;
  // One or two characters are padded with three spaces, so "hi" is passed on as "hi" plus three
  // spaces. The line itself is not padded.
  if (!typed.empty() && typed.size() < 3) shown += "   ";
  EditorKit::presence("Dialogue Editor", shown);
}

void DialogueEditorState::updateTextBox() {
  PortraitPreview::showBubble(*box, character->jsonFile, angryCheckbox->getChecked());
}

void DialogueEditorState::applyLineText() {
  R::set(editedLine(), "text", Dynamic(lineInputText->getText()));
  reloadText(true);
}

// Returning false tells the typing helper that Enter was not used here, as for the portrait and
// sound fields. The marker is two characters, a backslash and an n, hence the caret moves by 2.
bool DialogueEditorState::appendLineBreak(FlxUIInputText& field) {
  if (&field != lineInputText.get()) return false;
  field.setInputText(field.getText() + "\\n");
  field.setCaretIndex(field.getCaretIndex() + 2);
  applyLineText();
  return true;
}

// Tells the fields apart by the sender's address and reads the value from the widget, so the data
// argument is unused. Events from other senders are ignored.
void DialogueEditorState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic&, const Dynamic&) {
  if (id == FlxUIInputText::CHANGE_EVENT && dynamic_cast<FlxUIInputText*>(sender)) {
    if (sender == characterInputText.get()) {
      character->reloadCharacterJson(characterInputText->getText());
      reloadCharacter();
      auto* entries = animations();
      if (entries && entries->length() > 0) {
        curAnim = 0;
        if (R::isRecord(entries->at(0))) {
          character->playAnim(Dynamic(animName(0)), daText->finishedText);
          showExpressionLine();
        } else {
          animText->setText(kNoAnimations);
        }
      }
      characterAnimSpeed();
      R::set(editedLine(), "portrait", Dynamic(characterInputText->getText()));
      reloadText(false);
      updateTextBox();
    } else if (sender == lineInputText.get()) {
      applyLineText();
    } else if (sender == soundInputText.get()) {
      // Ends the typing in progress before the sound is swapped, so the rest of the text does not
      // go on with a half-typed name.
      daText->finishText();
      R::set(editedLine(), "sound", Dynamic(soundInputText->getText()));
      setTypingSound(soundInputText->getText());
    }
  } else if (id == FlxUINumericStepper::CHANGE_EVENT && sender == speedStepper.get()) {
    double speed = speedStepper->getValue();
    // NaN and values under 0.001 count as 0: 0.0004 is stored as 0, while 0.2 is kept.
    if (std::isnan(speed) || speed < 0.001) speed = 0;
    R::set(editedLine(), "speed", Dynamic(speed));
    daText->delay = speed;
    reloadText(false);
  }
}

void DialogueEditorState::update(double elapsed) {
  if (transitioning) {
    MusicBeatState::update(elapsed);
    return;
  }
  // While letters are still appearing, a finished animation is restarted so the mouth keeps
  // moving. Once the text is complete, only a looping animation is played again, now with the flag
  // that says typing is over.
  if (auto* current = character->animation->curAnim()) {
    if (daText->finishedText) {
      if (character->animationIsLoop() && current->finished) character->playAnim(Dynamic(current->name), true);
    } else if (current->finished) {
      current->restart();
    }
  }
  DialogueEditorState* self = this;
  // Returns true while one of the listed fields is being typed in, and the shortcuts are then
  // skipped for this frame.
  if (!EditorKit::typing(*blockPressWhileTypingOn, [self](FlxUIInputText& f) { return self->appendLineBreak(f); }))
    keys();
  MusicBeatState::update(elapsed);
}

void DialogueEditorState::keys() {
  auto& keys = *FlxG::keys;
  if (keys.justPressed(Key::SPACE)) reloadText(false);
  if (keys.justPressed(Key::ESCAPE)) {
    EditorKit::leave();
    // From the next update() on, only the base class runs, so no key can edit the dialogue during
    // the change of screen.
    transitioning = true;
  }
  const bool up = keys.justPressed(Key::W), down = keys.justPressed(Key::S);
  auto* entries = animations();
  if ((up || down) && entries && entries->length() > 0) {
    curAnim += up ? -1 : 1;
    if (curAnim < 0) curAnim = entries->length() - 1;
    if (curAnim >= entries->length()) curAnim = 0;
    const std::string name = animName(curAnim);
    // Only an animation the portrait has really loaded is played and stored. The label below still
    // moves on, so the user can scroll past an entry that cannot be played.
    if (!name.empty() && character->dialogueAnimations->exists(Dynamic(name))) {
      character->playAnim(Dynamic(name), daText->finishedText);
      R::set(editedLine(), "expression", Dynamic(name));
    }
    showExpressionLine();
  }
  if (keys.justPressed(Key::D)) changeText(1);
  if (keys.justPressed(Key::A)) changeText(-1);
  if (keys.justPressed(Key::O)) {
    runtime::ArrayBase* list = lines();
    if (list && curSelected >= 0 && curSelected < list->length()) list->removeAt(curSelected);
    if (list && list->length() == 0) list->push(copyDefaultLine());
    // The index is kept, so the line that followed the removed one becomes the selected one.
    // Removing index 3 of 4 leaves 3 lines, and the selection wraps to 0.
    changeText();
  } else if (keys.justPressed(Key::P)) {
    // Inserting at curSelected + 1 and then stepping by 1 selects the new line: from index 1 it
    // goes in at 2 and 2 is selected.
    if (runtime::ArrayBase* list = lines()) list->insertAt(curSelected + 1, copyDefaultLine());
    changeText(1);
  }
}

void DialogueEditorState::saveDialogue() { exchange.save(dialogueFile, "dialogue.json"); }

void DialogueEditorState::loadDialogue() {
  // The exchange belongs to this screen and ends with it, so it reaches it by pointer.
  DialogueEditorState* self = this;
  // The call-back runs for a record that isDialogueFile() accepts, so a refused file leaves the
  // current dialogue in place. curSelected is kept: index 4 stays in a file of 8 lines and becomes
  // 0 in one of 3.
  exchange.open(isDialogueFile, [self](const Dynamic& record, const std::string&) {
    self->dialogueFile = record;
    self->changeText();
  });
}

}  // namespace states::editors

VORTA_REGISTER(states::editors::DialogueEditorState, "states.editors.DialogueEditorState", backend::MusicBeatState) {
  using states::editors::DialogueEditorState;
  // The strings are the names under which the runtime finds these members, so renaming one breaks
  // its users without a compile error. The default for "add" is repeated because a C++ method
  // pointer does not carry default arguments.
  b.ctor<>()
      .staticField("DEFAULT_TEXT", &DialogueEditorState::DEFAULT_TEXT)
      .staticField("DEFAULT_SPEED", &DialogueEditorState::DEFAULT_SPEED)
      .staticField("DEFAULT_BUBBLETYPE", &DialogueEditorState::DEFAULT_BUBBLETYPE)
      .field("character", &DialogueEditorState::character)
      .field("box", &DialogueEditorState::box)
      .field("daText", &DialogueEditorState::daText)
      .field("selectedText", &DialogueEditorState::selectedText)
      .field("animText", &DialogueEditorState::animText)
      .field("defaultLine", &DialogueEditorState::defaultLine)
      .field("dialogueFile", &DialogueEditorState::dialogueFile)
      .field("UI_box", &DialogueEditorState::UI_box)
      .field("characterInputText", &DialogueEditorState::characterInputText)
      .field("lineInputText", &DialogueEditorState::lineInputText)
      .field("angryCheckbox", &DialogueEditorState::angryCheckbox)
      .field("speedStepper", &DialogueEditorState::speedStepper)
      .field("soundInputText", &DialogueEditorState::soundInputText)
      .field("curSelected", &DialogueEditorState::curSelected)
      .field("curAnim", &DialogueEditorState::curAnim)
      .field("blockPressWhileTypingOn", &DialogueEditorState::blockPressWhileTypingOn)
      .field("transitioning", &DialogueEditorState::transitioning)
      .prop("_file", [](DialogueEditorState& s) { return runtime::Dynamic(s.exchange.file()); })
      .method("create", [](DialogueEditorState& s) { s.create(); })
      .method("update", [](DialogueEditorState& s, double e) { s.update(e); })
      .method("changeText", &DialogueEditorState::changeText, runtime::arg("add") = 0)
      .method("characterAnimSpeed", &DialogueEditorState::characterAnimSpeed)
      .method("copyDefaultLine", &DialogueEditorState::copyDefaultLine)
      .method("reloadCharacter", &DialogueEditorState::reloadCharacter)
      .method("reloadText", &DialogueEditorState::reloadText)
      .method("updateTextBox", &DialogueEditorState::updateTextBox)
      .method("loadDialogue", &DialogueEditorState::loadDialogue)
      .method("saveDialogue", &DialogueEditorState::saveDialogue);
}
