/*
 * Runs the screen on which a dialogue portrait's record is edited: its image, side, scale,
 * position and the named expressions with their offsets. Widgets write into the record, and
 * reloadCharacter() rebuilds the portrait and its two ghosts from it. The selected tab decides the
 * mode: the Character tab previews the portrait with its speech bubble, the Animations tab hides
 * both and shows the ghosts for nudging offsets. update() handles a frame in a fixed order:
 * leaving and typing first, then keys, then a tab change, then positions. Saving hands the record
 * to the file exchange, and loading puts another record in its place and refreshes the widgets.
 */
#include "states/editors/DialogueCharacterEditorState.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "lime/system/Clipboard.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMethods.h"
#include "states/MenuKit.h"
#include "states/editors/EditorRecord.h"
#include "states/editors/PortraitPreview.h"
#include "states/editors/EditorNotice.h"

namespace states::editors {

using cutscenes::DialogueBoxVorta;
using cutscenes::DialogueCharacter;
using flixel::FlxG;
using flixel::addons::ui::FlxUIInputText;
using flixel::addons::ui::FlxUINumericStepper;
using Key = flixel::input::keyboard::FlxKey;
using runtime::Dynamic;
using runtime::Ref;
using R = EditorRecord;

// DEFAULT_TEXT is read once, in create(), while the tip texts are read again by switchMode(), so a
// changed tip appears at the next tab change.
std::string DialogueCharacterEditorState::DEFAULT_TEXT = "Lorem ipsum dolor sit amet";
std::string DialogueCharacterEditorState::TIP_TEXT_MAIN =
    "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset Camera\n\t\nH - Toggle "
    "Speech Bubble\n\t\nSpace - Reset text";
std::string DialogueCharacterEditorState::TIP_TEXT_OFFSET =
    "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset Camera\n\t\nH - Toggle "
    "Ghosts\n\t\nWASD - Move Looping animation offset (Red)\n\t\nArrow Keys - Move Idle/Finished animation offset "
    "(Blue)\n\t\nHold Shift to move offsets 10x faster";

namespace {

// Goes through the runtime's own string type, so the result does not depend on the C locale as
// std::tolower does.
std::string lower(const std::string& s) { return std::string(runtime::stringToLowerCase(runtime::String(s)).view()); }

Ref<flixel::text::FlxText> hudText(flixel::FlxCamera* camera, double y, double width, int size,
                                   const std::string& alignment, const std::string& text = "") {
  auto made = EditorKit::hudText(y, width, size, alignment, text);
  made->setCamera(camera);
  return made;
}

// Starts fully transparent; switchMode() raises the alpha to 0.6 when the Animations tab is
// chosen.
Ref<DialogueCharacter> ghost(int color, flixel::FlxCamera* camera, const Dynamic& record) {
  auto made = runtime::make<DialogueCharacter>();
  made->setAlpha(0);
  made->setColor(color);
  made->isGhost = true;
  made->jsonFile = record;
  made->setCamera(camera);
  return made;
}

}  // namespace

// Joins the clipboard's text to prefix after dropping one trailing v of either case, and takes
// line feeds out of the pasted part. With "happyv" as prefix and "_loop" plus a line feed on the
// clipboard, the result is "happy_loop".
std::string DialogueCharacterEditorState::ClipboardAdd(const std::string& prefix) {
  std::string out = prefix;
  // The empty check must come first, because back() on an empty string is undefined.
  if (!out.empty() && lower(out).back() == 'v') out.pop_back();
  std::string pasted = lime::system::Clipboard::getText();
  std::erase(pasted, '\n');
  return out + pasted;
}

// Builds the name offered for saving: trim, cut at the first underscore, lower-case, drop spaces.
// " Old Man_Port " becomes "oldman.json". Without an underscore find() returns npos and substr()
// keeps the whole text; an empty field gives ".json", which saveCharacter() checks for.
std::string DialogueCharacterEditorState::defaultFileName(const std::string& imageField) {
  const std::string trimmed = R::trimmed(imageField);
  std::string name = lower(trimmed.substr(0, trimmed.find('_')));
  std::erase(name, ' ');
  return name + ".json";
}

// The filter given to the file exchange: an opened file counts as a portrait only if it is a
// record with a dialogue_pos field.
bool DialogueCharacterEditorState::isPortraitFile(const Dynamic& candidate) {
  return R::isRecord(candidate) && EditorFileExchange::present(candidate, "dialogue_pos");
}

// May be null when the record has no such list, so callers test it before use.
runtime::ArrayBase* DialogueCharacterEditorState::animations() const { return R::list(record(), "animations"); }

// Gives an empty name for a missing list or an index out of range, so callers can pass curAnim
// without checking it first.
std::string DialogueCharacterEditorState::animName(int index) const {
  auto* list = animations();
  if (!list || index < 0 || index >= list->length()) return {};
  return R::text(list->at(index), "anim");
}

// Asks the tab box directly, so it changes as soon as the tab does, before switchMode() has run
// for the new tab.
bool DialogueCharacterEditorState::inOffsetMode() const { return UI_mainbox->getSelectedTabId() == "Animations"; }

void DialogueCharacterEditorState::create() {
  persistentUpdate = persistentDraw = true;
  camGame = runtime::make<flixel::FlxCamera>();
  camGame->bgColor = int(0xFF808080);
  camHUD = runtime::make<flixel::FlxCamera>();
  // A fully transparent background, since an opaque one would cover the portrait camera beneath.
  camHUD->bgColor = 0;
  FlxG::cameras().reset(camGame.get());
  // False keeps this camera from being a default draw target: only sprites that are given camHUD
  // draw on it, while the rest go to camGame.
  FlxG::cameras().add(camHUD.get(), false);

  mainGroup = runtime::make<flixel::group::FlxSpriteGroup>();
  mainGroup->setCamera(camGame.get());
  hudGroup = runtime::make<flixel::group::FlxSpriteGroup>();
  // Despite its name this group is on the game camera, so the bubble and the text zoom together
  // with the portrait.
  hudGroup->setCamera(camGame.get());
  add(mainGroup.get());
  add(hudGroup.get());

  character = runtime::make<DialogueCharacter>();
  mainGroup->add(character.get());
  // The ghosts are added to the screen itself and not to mainGroup, so they stay visible when
  // switchMode() sets that group's alpha to 0. In return, update() has to copy the portrait's
  // position to them each frame.
  ghostLoop = ghost(0xFF0000, camGame.get(), character->jsonFile);
  add(ghostLoop.get());
  ghostIdle = ghost(0x0000FF, camGame.get(), character->jsonFile);
  add(ghostIdle.get());

  box = PortraitPreview::speechBubble(false);
  box->scrollFactor->set(1, 1);
  hudGroup->add(box.get());

  tipText = hudText(camHUD.get(), 10, FlxG::width - 20, 16, "right", TIP_TEXT_MAIN);
  offsetLoopText = hudText(camHUD.get(), 10, 0, 32, "left");
  offsetLoopText->visible = false;
  offsetIdleText = hudText(camHUD.get(), 46, 0, 32, "left");
  offsetIdleText->visible = false;
  animText = hudText(camHUD.get(), 22, FlxG::width - 20, 24, "left");
  for (auto* text : {tipText.get(), offsetLoopText.get(), offsetIdleText.get(), animText.get()}) add(text);

  // Must follow the ghosts and the HUD texts, because it reloads the former and writes into the
  // latter.
  reloadCharacter();
  updateTextBox();
  daText = runtime::make<objects::TypedAlphabet>(DialogueBoxVorta::DEFAULT_TEXT_X, DialogueBoxVorta::DEFAULT_TEXT_Y, "",
                                                 0.05, false);
  daText->setScale(0.7, 0.7);
  daText->set_text(DEFAULT_TEXT);
  hudGroup->add(daText.get());

  addEditorBox();
  FlxG::mouse->setVisible(true);
  // Only possible once addEditorBox() has made the three side boxes, which it ticks from the
  // record.
  updateCharTypeBox();
  MusicBeatState::create();
}

void DialogueCharacterEditorState::addEditorBox() {
  UI_typebox = EditorKit::tabMenu({"Character Type"}, 120, 180);
  UI_typebox->x = 900;
  UI_typebox->y = FlxG::height - UI_typebox->getHeight() - 50;
  UI_typebox->setCamera(camHUD.get());
  addTypeUI();
  add(UI_typebox.get());

  UI_mainbox = EditorKit::tabMenu({"Animations", "Character"}, 200, 250);
  UI_mainbox->x = UI_typebox->x + UI_typebox->getWidth();
  UI_mainbox->y = FlxG::height - UI_mainbox->getHeight() - 50;
  UI_mainbox->setCamera(camHUD.get());
  addAnimationsUI();
  addCharacterUI();
  add(UI_mainbox.get());
  UI_mainbox->setSelectedTabId("Character");
  // Remembers the tab just selected, so the first update() does not take it for a change and run
  // switchMode().
  lastTab = UI_mainbox->getSelectedTabId();
}

void DialogueCharacterEditorState::addTypeUI() {
  auto tab = EditorKit::page("Character Type");
  // The screen owns the boxes, so their call-backs reach it by plain pointer.
  DialogueCharacterEditorState* self = this;
  // Makes the three boxes behave as one choice: a click stores its side in the record, then
  // updateCharTypeBox() sets all three from that. Clicking the box already ticked therefore leaves
  // it ticked. The captured name points at a string literal, which outlives the call-back.
  auto side = [self](const char* name) {
    return [self, name] {
      R::set(self->record(), "dialogue_pos", Dynamic(name));
      self->updateCharTypeBox();
    };
  };
  leftCheckbox = EditorKit::checkBox(10, 20, "Left", 100, side("left"));
  centerCheckbox = EditorKit::checkBox(leftCheckbox->x, leftCheckbox->y + 40, "Center", 100, side("center"));
  rightCheckbox = EditorKit::checkBox(centerCheckbox->x, centerCheckbox->y + 40, "Right", 100, side("right"));
  tab->add(leftCheckbox.get());
  tab->add(centerCheckbox.get());
  tab->add(rightCheckbox.get());
  UI_typebox->addGroup(tab.get());
}

void DialogueCharacterEditorState::addAnimationsUI() {
  auto tab = EditorKit::page("Animations");
  DialogueCharacterEditorState* self = this;
  animationDropDown =
      runtime::make<flixel::addons::ui::FlxUIDropDownMenu>(10, 30, EditorKit::dropDownItems({""}), Dynamic());
  // The menu passes the chosen item's id as text. A call without arguments becomes an empty id,
  // which pickAnimation() reads as index 0.
  animationDropDown->callback = Dynamic(runtime::makeFunction([self](runtime::Args args) {
    self->pickAnimation(args.size() > 0 ? args[0].toString() : std::string());
    return Dynamic();
  }));
  animationInputText = EditorKit::field(15, 85, 80);
  loopInputText = EditorKit::field(15, animationInputText->y + 35, 150);
  idleInputText = EditorKit::field(15, loopInputText->y + 40, 150);
  auto addUpdate = EditorKit::button(10, idleInputText->y + 30, "Add/Update", [self] { self->addOrUpdateAnimation(); });
  auto remove = EditorKit::button(100, addUpdate->y, "Remove", [self] { self->removeAnimation(); });

  tab->add(EditorKit::label(10, animationDropDown->y, "Animations:").get());
  tab->add(EditorKit::label(15, animationInputText->y, "Animation name:").get());
  tab->add(EditorKit::label(15, loopInputText->y, "Loop name on .XML file:").get());
  tab->add(EditorKit::label(15, idleInputText->y, "Idle/Finished name on .XML file:").get());
  for (auto& field : {animationInputText, loopInputText, idleInputText}) {
    tab->add(field.get());
    // Fields in this list make update() skip the shortcuts while one is being typed in; otherwise
    // typing an r would reset the camera.
    blockPressWhileTypingOn->items.push_back(field);
  }
  tab->add(addUpdate.get());
  tab->add(remove.get());
  // Last, so its open list lies over the page.
  tab->add(animationDropDown.get());
  UI_mainbox->addGroup(tab.get());
  reloadAnimationsDropDown();
}

void DialogueCharacterEditorState::addCharacterUI() {
  auto tab = EditorKit::page("Character");
  imageInputText = EditorKit::field(10, 30, 80, R::text(record(), "image"));
  auto* position = R::list(record(), "position");
  xStepper = runtime::make<FlxUINumericStepper>(imageInputText->x, imageInputText->y + 50, 10, R::numberAt(position, 0),
                                                -2000, 2000, 0);
  yStepper = runtime::make<FlxUINumericStepper>(imageInputText->x + 80, xStepper->y, 10, R::numberAt(position, 1),
                                                -2000, 2000, 0);
  // Moves in steps of 0.05 between 0.1 and 10, so the scale can reach neither zero nor a negative
  // value, and starts at 1 when the record has none.
  scaleStepper = runtime::make<FlxUINumericStepper>(imageInputText->x, xStepper->y + 50, 0.05,
                                                    R::number(record(), "scale", 1), 0.1, 10, 2);
  DialogueCharacterEditorState* self = this;
  auto noAntialiasing = EditorKit::checkBox(scaleStepper->x + 80, scaleStepper->y, "No Antialiasing", 100, {});
  noAntialiasing->setChecked(R::isTrue(record(), "no_antialiasing"));
  flixel::addons::ui::FlxUICheckBox* smoothing = noAntialiasing.get();
  // Attached after the box is made, because it reads the box's own state. It captures a plain
  // pointer, so the box does not hold a reference to itself.
  noAntialiasing->callback = MenuKit::callback([self, smoothing] {
    R::set(self->record(), "no_antialiasing", Dynamic(smoothing->getChecked()));
    // The setting is stored as a negative, so a ticked box means smoothing off. It is applied to
    // the portrait at once, without a reload.
    self->character->antialiasing = !smoothing->getChecked();
  });
  auto reload = EditorKit::button(10, scaleStepper->y + 60, "Reload Image", [self] { self->reloadCharacter(); });
  auto load = EditorKit::button(reload->x + 100, reload->y, "Load Character", [self] { self->loadCharacter(); });
  auto save = EditorKit::button(load->x, reload->y - 25, "Save Character", [self] { self->saveCharacter(); });

  tab->add(EditorKit::label(10, imageInputText->y, "Image file name:").get());
  tab->add(EditorKit::label(10, xStepper->y, "Position Offset:").get());
  tab->add(EditorKit::label(10, scaleStepper->y, "Scale:").get());
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           imageInputText.get(), xStepper.get(), yStepper.get(), scaleStepper.get(), noAntialiasing.get(), reload.get(),
           load.get(), save.get()})
    tab->add(widget);
  blockPressWhileTypingOn->items.push_back(imageInputText);
  UI_mainbox->addGroup(tab.get());
}

// curAnim counts from 0 and the text from 1: index 1 in a list of four shows as (2 / 4).
void DialogueCharacterEditorState::writeAnimText() {
  auto* list = animations();
  animText->setText("Animation: " + animName(curAnim) + " (" + std::to_string(curAnim + 1) + " / " +
                    std::to_string(list ? list->length() : 0) + ") - Press W or S to scroll");
}

void DialogueCharacterEditorState::showOffsets(const Dynamic& entry) {
  offsetLoopText->setText("Loop: " + R::listText(R::list(entry, "loop_offsets")));
  offsetIdleText->setText("Idle: " + R::listText(R::list(entry, "idle_offsets")));
}

void DialogueCharacterEditorState::reloadCharacter() {
  // All three draw from the same record, so they are reloaded together. Only the portrait is
  // placed afterwards, since update() moves the ghosts to it.
  for (DialogueCharacter* portrait : {character.get(), ghostLoop.get(), ghostIdle.get()})
    PortraitPreview::reload(*portrait, record());
  PortraitPreview::place(*character, record());

  auto* list = animations();
  if (list && list->length() > 0) {
    // An empty list leaves the portrait without an expression to show.
    const std::string first = animName(0);
    character->playAnim(Dynamic(first));
    // Nudging works on curSelectedAnim, so it has to name the expression that the ghosts and
    // offset texts are showing.
    curSelectedAnim = first;
    const Dynamic entry = character->dialogueAnimations->get(Dynamic(first));
    if (!entry.isNull()) {
      ghostLoop->playAnim(Dynamic(first));
      ghostIdle->playAnim(Dynamic(first), true);
      showOffsets(entry);
    }
  }
  // Any reload goes back to the first expression, including one caused by changing the scale or
  // the side.
  curAnim = 0;
  writeAnimText();
  EditorKit::presence("Dialogue Character Editor", "Editting: " + R::text(record(), "image"));
}

// Fills the menu and animationArray from the same names in the same order. pickAnimation() gets an
// index from the menu and looks it up in animationArray, so changing one without the other would
// select the wrong expression.
void DialogueCharacterEditorState::reloadAnimationsDropDown() {
  std::vector<std::string> names;
  auto* list = animations();
  for (int i = 0; list && i < list->length(); ++i) names.push_back(animName(i));
  // With no expressions a single blank item is kept, as when the menu was made.
  if (names.empty()) names.emplace_back();
  animationArray->items = names;
  animationDropDown->setData(EditorKit::dropDownItems(names));
}

// Works from the record and not from the box that was clicked, so it also serves after a load. A
// side other than these three leaves all boxes unticked. The portrait and bubble are redone
// because both are drawn from the record.
void DialogueCharacterEditorState::updateCharTypeBox() {
  const std::string side = R::text(record(), "dialogue_pos");
  leftCheckbox->setChecked(side == "left");
  centerCheckbox->setChecked(side == "center");
  rightCheckbox->setChecked(side == "right");
  reloadCharacter();
  updateTextBox();
}

void DialogueCharacterEditorState::updateTextBox() { PortraitPreview::showBubble(*box, record(), false); }

// Lighter than reloadCharacter(): it refreshes the expressions after the list was edited but
// leaves curAnim and curSelectedAnim where they are.
void DialogueCharacterEditorState::reloadAllAnimations() {
  for (DialogueCharacter* portrait : {character.get(), ghostLoop.get(), ghostIdle.get()}) portrait->reloadAnimations();
}

// Turns a menu id into an expression and shows it: "2" picks the third name. Text that is no
// number, or too large for an int, makes stoi throw and falls back to 0.
void DialogueCharacterEditorState::pickAnimation(const std::string& id) {
  int index = 0;
  try {
    index = std::stoi(id);
  } catch (const std::exception&) {
    index = 0;
  }
  if (index < 0 || index >= animationArray->length()) return;
  const std::string name = animationArray->items[index];
  const Dynamic entry = character->dialogueAnimations->get(Dynamic(name));
  // The entry fetched above is used only past this check; a name the portrait does not know
  // changes nothing.
  if (!character->dialogueAnimations->exists(Dynamic(name))) return;
  ghostLoop->playAnim(Dynamic(name));
  ghostIdle->playAnim(Dynamic(name), true);
  curSelectedAnim = name;
  showOffsets(entry);
  // Copies the entry into the fields, so that Add/Update and Remove then act on the expression
  // just picked.
  animationInputText->setInputText(R::text(entry, "anim"));
  loopInputText->setInputText(R::text(entry, "loop_name"));
  idleInputText->setInputText(R::text(entry, "idle_name"));
}

// One button, two results. A known name gets its loop and idle names rewritten and keeps its
// offsets; a new name is appended with both offsets at 0, 0.
void DialogueCharacterEditorState::addOrUpdateAnimation() {
  const std::string name = R::trimmed(animationInputText->getText());
  // An expression is chosen by its name in the dialogue files; one without cannot be.
  if (name.empty()) {
    EditorNotice::post("Type the animation's name first", true);
    return;
  }
  const std::string loop = loopInputText->getText(), idle = idleInputText->getText();
  if (character->dialogueAnimations->exists(Dynamic(name))) {
    auto* list = animations();
    for (int i = 0; list && i < list->length(); ++i) {
      const Dynamic entry = list->at(i);
      // Both sides are trimmed, so " happy" in a file still matches "happy" typed here. The first
      // match is changed and the loop ends.
      if (!R::isRecord(entry) || R::trimmed(R::text(entry, "anim")) != name) continue;
      R::set(entry, "loop_name", Dynamic(loop));
      R::set(entry, "idle_name", Dynamic(idle));
      break;
    }
    reloadAllAnimations();
    // Replays the ghosts only when they show the changed expression, so that they pick up its new
    // animation names.
    if (curSelectedAnim == name) {
      ghostLoop->playAnim(Dynamic(name));
      ghostIdle->playAnim(Dynamic(name), true);
    }
    return;
  }
  runtime::ArrayBase* list = R::ensureList(record(), "animations");
  if (!list) return;
  // Makes a new array on each call. One array shared by both fields would let a nudge of the loop
  // offsets move the idle offsets too.
  auto zeros = [] { return Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{0, 0})); };
  auto entry = runtime::make<runtime::Anon>();
  entry->setField("loop_name", Dynamic(loop));
  entry->setField("idle_offsets", zeros());
  entry->setField("idle_name", Dynamic(idle));
  entry->setField("anim", Dynamic(name));
  entry->setField("loop_offsets", zeros());
  list->push(Dynamic(entry));
  // Refilling the menu replaces its items, so the label is kept here and put back afterwards;
  // adding an expression does not change the selection.
  const std::string selected = animationDropDown->getSelectedLabel();
  reloadAllAnimations();
  reloadAnimationsDropDown();
  animationDropDown->setSelectedLabel(selected);
}

void DialogueCharacterEditorState::removeAnimation() {
  const std::string name = R::trimmed(animationInputText->getText());
  auto* list = animations();
  int found = -1;
  // Stops at the first match, so of two entries with the same name only the earlier one is
  // removed.
  for (int i = 0; list && i < list->length() && found < 0; ++i)
    if (R::isRecord(list->at(i)) && R::trimmed(R::text(list->at(i), "anim")) == name) found = i;
  // Past this point list cannot be null, because an entry was found in it.
  if (found < 0) return;
  const std::string selected = animationDropDown->getSelectedLabel();
  list->removeAt(found);
  reloadAllAnimations();
  reloadAnimationsDropDown();
  // The ghosts were showing the removed expression, so they move to the first one left, if there
  // is one.
  if (list->length() > 0 && selected == name) {
    ghostLoop->playAnim(Dynamic(animName(0)));
    ghostIdle->playAnim(Dynamic(animName(0)), true);
  }
  animationDropDown->setSelectedLabel(selected);
  for (auto* field : {animationInputText.get(), loopInputText.get(), idleInputText.get()}) field->setInputText("");
}

// Receives the widgets' change events. Typing an image name only stores it, since a half-typed
// name is no image yet, and the portrait waits for Reload Image. A change of scale or position
// reloads at once.
void DialogueCharacterEditorState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic&,
                                            const Dynamic&) {
  if (id == FlxUIInputText::CHANGE_EVENT && sender == imageInputText.get()) {
    R::set(record(), "image", Dynamic(imageInputText->getText()));
  } else if (id == FlxUINumericStepper::CHANGE_EVENT && dynamic_cast<FlxUINumericStepper*>(sender)) {
    if (sender == scaleStepper.get()) {
      R::set(record(), "scale", Dynamic(scaleStepper->getValue()));
    } else if (sender == xStepper.get() || sender == yStepper.get()) {
      runtime::ArrayBase* position = R::ensureList(record(), "position");
      if (!position) return;
      // Position is an x, y pair, so the x stepper writes index 0 and the y stepper index 1.
      const bool isX = sender == xStepper.get();
      R::setAt(*position, isX ? 0 : 1, Dynamic((isX ? xStepper : yStepper)->getValue()));
    } else {
      // A stepper that is not one of these three must not cause a reload, which would jump back to
      // the first expression.
      return;
    }
    reloadCharacter();
  }
}

void DialogueCharacterEditorState::nudge(const char* listName, int axis, int amount) {
  const Dynamic entry = character->dialogueAnimations->get(Dynamic(curSelectedAnim));
  runtime::ArrayBase* offsets = R::ensureList(entry, listName);
  if (!offsets) return;
  // Offsets are an x, y pair: the axis not nudged is written too, so the file never
  // holds half a pair.
  for (int i = 0; i < 2; ++i)
    if (!offsets->at(i).isNumber()) R::setAt(*offsets, i, Dynamic(0));
  // Offsets are edited as whole numbers. A fraction from a file is cut towards zero first: -2.5
  // nudged by 10 becomes -2 + 10 = 8.
  const int now = static_cast<int>(std::trunc(R::numberAt(offsets, axis)));
  R::setAt(*offsets, axis, Dynamic(now + amount));
}

// Applies the H key's three stages: 0 shows both ghosts at 0.6, 1 shows only the idle ghost and 2
// only the loop ghost, each alone at full alpha.
void DialogueCharacterEditorState::showGhosts() {
  ghostLoop->visible = currentGhosts != 1;
  ghostIdle->visible = currentGhosts != 2;
  ghostLoop->setAlpha(currentGhosts == 2 ? 1 : 0.6);
  ghostIdle->setAlpha(currentGhosts == 1 ? 1 : 0.6);
}

// Swaps what is visible after a tab change. The groups are hidden through alpha and not through
// visible, because H uses hudGroup's visible flag for the bubble and that choice should survive a
// visit to the other tab.
void DialogueCharacterEditorState::switchMode() {
  const bool offsets = inOffsetMode();
  hudGroup->setAlpha(offsets ? 0 : 1);
  mainGroup->setAlpha(offsets ? 0 : 1);
  ghostLoop->setAlpha(offsets ? 0.6 : 0);
  ghostIdle->setAlpha(offsets ? 0.6 : 0);
  tipText->setText(offsets ? TIP_TEXT_OFFSET : TIP_TEXT_MAIN);
  offsetLoopText->visible = offsetIdleText->visible = offsets;
  animText->visible = !offsets;
  if (!offsets) {
    updateTextBox();
    daText->resetDialogue();
    auto* list = animations();
    const int count = list ? list->length() : 0;
    if (curAnim < 0) curAnim = count - 1;
    // Expressions may have been removed on the other tab: with curAnim at 3 and three entries
    // left, the preview starts over at 0.
    if (curAnim >= count) curAnim = 0;
    if (count > 0) character->playAnim(Dynamic(animName(curAnim)));
    writeAnimText();
  }
  // Marks the change as handled; without it update() would call this every frame and keep
  // restarting the text.
  lastTab = UI_mainbox->getSelectedTabId();
  currentGhosts = 0;
}

// Scrolls the previewed expression, W back and S forward, wrapping at both ends. In a list of
// four, W at index 0 gives -1 and then 3.
void DialogueCharacterEditorState::previewKeys() {
  auto& keys = *FlxG::keys;
  const bool up = keys.justPressed(Key::W), down = keys.justPressed(Key::S);
  if (!up && !down) return;
  auto* list = animations();
  const int count = list ? list->length() : 0;
  // The first pass is W and the second is S, so pressing both in one frame steps back and forward
  // again and ends where it began.
  for (int pass = 0; pass < 2 && count > 0; ++pass) {
    if (!(pass == 0 ? up : down)) continue;
    curAnim += pass == 0 ? -1 : 1;
    if (curAnim < 0) curAnim = count - 1;
    if (curAnim >= count) curAnim = 0;
    const std::string name = animName(curAnim);
    // An entry whose animation the image lacks is still scrolled to, but the portrait keeps its
    // present pose. The second argument asks for the idle version once the text has finished.
    if (character->animation->exists(name)) character->playAnim(Dynamic(name), daText->finishedText);
  }
  writeAnimText();
}

void DialogueCharacterEditorState::update(double elapsed) {
  backend::MusicBeatState::camBeat = Ref<flixel::FlxCamera>(FlxG::camera());
  // After Escape the base class still has to run, so that the change of screen can go on, but keys
  // no longer have any effect.
  if (transitioning) {
    MusicBeatState::update(elapsed);
    return;
  }
  // Imitates a running dialogue: while the text is being typed a finished animation starts again,
  // and once the text is complete the loop gives way to the idle version. The animationIsLoop()
  // test keeps the idle version from being restarted every frame.
  if (auto* current = character->animation->curAnim()) {
    if (daText->finishedText) {
      if (character->animationIsLoop()) character->playAnim(Dynamic(current->name), true);
    } else if (current->finished) {
      current->restart();
    }
  }
  // While the drop-down's list is open its keys are its own, and the volume keys stay
  // as they were.
  const bool listOpen = animationDropDown->isOpen();
  // This early return also puts off the tab check and the position copying below, which catch up
  // on the first frame after typing ends.
  if (EditorKit::typing(*blockPressWhileTypingOn, {}, listOpen) || listOpen) {
    MusicBeatState::update(elapsed);
    return;
  }
  auto& keys = *FlxG::keys;
  const bool characterTab = UI_mainbox->getSelectedTabId() == "Character";
  if (keys.justPressed(Key::SPACE) && characterTab) {
    character->playAnim(Dynamic(animName(curAnim)));
    daText->resetDialogue();
    updateTextBox();
  }
  const bool shift = keys.pressed(Key::SHIFT);
  // Pixels for this frame: at 60 frames a second 300 gives 5 and, with Shift, 1200 gives 20.
  // Scaling by elapsed keeps the speed the same at any frame rate.
  const double speed = (shift ? 1200 : 300) * elapsed;
  const int step = shift ? 10 : 1;
  // The portrait moves instead of the camera, so the signs are reversed: J looks left by pushing
  // the group to the right.
  if (keys.pressed(Key::J)) mainGroup->x += speed;
  if (keys.pressed(Key::I)) mainGroup->y += speed;
  if (keys.pressed(Key::L)) mainGroup->x -= speed;
  if (keys.pressed(Key::K)) mainGroup->y -= speed;

  // The selected name can be empty, when there are no expressions, or belong to one removed since;
  // nudging needs an entry that exists.
  if (inOffsetMode() && !curSelectedAnim.empty() && character->dialogueAnimations->exists(Dynamic(curSelectedAnim))) {
    struct Move {
      int key;
      const char* list;
      int axis;
      int direction;
    };
    // Flixel subtracts a sprite's offset when drawing, so a larger offset shifts the picture left
    // or up. That is why A, W, Left and Up add and their opposites subtract.
    constexpr Move moves[] = {{Key::A, "loop_offsets", 0, 1},      {Key::W, "loop_offsets", 1, 1},
                              {Key::D, "loop_offsets", 0, -1},     {Key::S, "loop_offsets", 1, -1},
                              {Key::LEFT, "idle_offsets", 0, 1},   {Key::UP, "idle_offsets", 1, 1},
                              {Key::RIGHT, "idle_offsets", 0, -1}, {Key::DOWN, "idle_offsets", 1, -1}};
    bool moved = false;
    for (const Move& m : moves)
      if (keys.justPressed(m.key)) {
        nudge(m.list, m.axis, m.direction * step);
        moved = true;
      }
    if (moved) {
      const Dynamic entry = character->dialogueAnimations->get(Dynamic(curSelectedAnim));
      showOffsets(entry);
      auto* loop = R::list(entry, "loop_offsets");
      auto* idle = R::list(entry, "idle_offsets");
      // Sets the ghosts' offsets directly, so a nudge is seen at once without restarting their
      // animations.
      ghostLoop->offset->set(R::numberAt(loop, 0), R::numberAt(loop, 1));
      ghostIdle->offset->set(R::numberAt(idle, 0), R::numberAt(idle, 1));
    }
  }

  auto* camera = camGame.get();
  // The step is a share of the current zoom, so zooming feels even: at 0.5, a tenth of a second
  // takes off 0.05. The limits are 0.1 and 1, and max and min stop a long frame from overshooting
  // them.
  if (keys.pressed(Key::Q) && camera->getZoom() > 0.1)
    camera->setZoom(std::max(0.1, camera->getZoom() - elapsed * camera->getZoom()));
  if (keys.pressed(Key::E) && camera->getZoom() < 1)
    camera->setZoom(std::min(1.0, camera->getZoom() + elapsed * camera->getZoom()));
  if (keys.justPressed(Key::H)) {
    if (inOffsetMode()) {
      // Runs 0, 1, 2 and back to 0, in the stages that showGhosts() describes.
      currentGhosts = (currentGhosts + 1) % 3;
      showGhosts();
    } else {
      hudGroup->visible = !hudGroup->visible;
    }
  }
  if (keys.justPressed(Key::R)) {
    camera->setZoom(1);
    // Only mainGroup is reset here, because hudGroup takes over its position further down in this
    // same frame.
    mainGroup->setPosition(0, 0);
    hudGroup->visible = true;
  }
  if (UI_mainbox->getSelectedTabId() != lastTab) switchMode();
  // W and S nudge the loop offsets on the other tab, so they scroll expressions only on this one.
  if (UI_mainbox->getSelectedTabId() == "Character") previewKeys();
  if (keys.justPressed(Key::ESCAPE)) {
    EditorKit::leave();
    transitioning = true;
  }
  // Done after the movement keys, so the ghosts and the bubble follow in the same frame and do not
  // trail one behind.
  ghostLoop->setPosition(character->x, character->y);
  ghostIdle->setPosition(character->x, character->y);
  hudGroup->setPosition(mainGroup->x, mainGroup->y);
  MusicBeatState::update(elapsed);
}

void DialogueCharacterEditorState::saveCharacter() {
  const std::string name = defaultFileName(imageInputText->getText());
  // The file is named after the image; with no image there is no name to offer.
  if (name == ".json") {
    EditorNotice::post("Type the image's name before saving", true);
    return;
  }
  exchange.save(record(), name);
}

void DialogueCharacterEditorState::loadCharacter() {
  // The exchange belongs to this screen and ends with it, so it reaches it by pointer.
  DialogueCharacterEditorState* self = this;
  // The call-back runs only once a file has been opened, and everything on screen is then renewed
  // from it.
  exchange.open(isPortraitFile, [self](const Dynamic& opened, const std::string&) {
    // Has to come first: the refreshes that follow read the record, and would otherwise show the
    // previous portrait again.
    self->character->jsonFile = opened;
    self->reloadCharacter();
    self->reloadAnimationsDropDown();
    self->updateCharTypeBox();
    self->updateTextBox();
    self->daText->resetDialogue();
    // Brings the fields in line with the opened file; a value left from the old portrait would
    // look like part of the new one.
    self->imageInputText->setInputText(R::text(opened, "image"));
    self->scaleStepper->setValue(R::number(opened, "scale", 1));
    auto* position = R::list(opened, "position");
    self->xStepper->setValue(R::numberAt(position, 0));
    self->yStepper->setValue(R::numberAt(position, 1));
  });
}

}  // namespace states::editors

// Publishes the screen to the runtime, so it can be made and its members reached by name. The
// strings are the names that by-name lookups use, so a member renamed in C++ should keep its
// string here.
VORTA_REGISTER(states::editors::DialogueCharacterEditorState, "states.editors.DialogueCharacterEditorState",
               backend::MusicBeatState) {
  using states::editors::DialogueCharacterEditorState;
  // _file is a property with a getter because the value lives in the exchange and not in a field
  // of the screen. ClipboardAdd's prefix has an empty default, so it can be called by name without
  // an argument.
  b.ctor<>()
      .staticField("DEFAULT_TEXT", &DialogueCharacterEditorState::DEFAULT_TEXT)
      .staticField("TIP_TEXT_MAIN", &DialogueCharacterEditorState::TIP_TEXT_MAIN)
      .staticField("TIP_TEXT_OFFSET", &DialogueCharacterEditorState::TIP_TEXT_OFFSET)
      .field("box", &DialogueCharacterEditorState::box)
      .field("daText", &DialogueCharacterEditorState::daText)
      .field("tipText", &DialogueCharacterEditorState::tipText)
      .field("offsetLoopText", &DialogueCharacterEditorState::offsetLoopText)
      .field("offsetIdleText", &DialogueCharacterEditorState::offsetIdleText)
      .field("animText", &DialogueCharacterEditorState::animText)
      .field("camGame", &DialogueCharacterEditorState::camGame)
      .field("camHUD", &DialogueCharacterEditorState::camHUD)
      .field("mainGroup", &DialogueCharacterEditorState::mainGroup)
      .field("hudGroup", &DialogueCharacterEditorState::hudGroup)
      .field("character", &DialogueCharacterEditorState::character)
      .field("ghostLoop", &DialogueCharacterEditorState::ghostLoop)
      .field("ghostIdle", &DialogueCharacterEditorState::ghostIdle)
      .field("curAnim", &DialogueCharacterEditorState::curAnim)
      .field("UI_typebox", &DialogueCharacterEditorState::UI_typebox)
      .field("UI_mainbox", &DialogueCharacterEditorState::UI_mainbox)
      .field("leftCheckbox", &DialogueCharacterEditorState::leftCheckbox)
      .field("centerCheckbox", &DialogueCharacterEditorState::centerCheckbox)
      .field("rightCheckbox", &DialogueCharacterEditorState::rightCheckbox)
      .field("curSelectedAnim", &DialogueCharacterEditorState::curSelectedAnim)
      .field("animationArray", &DialogueCharacterEditorState::animationArray)
      .field("animationDropDown", &DialogueCharacterEditorState::animationDropDown)
      .field("animationInputText", &DialogueCharacterEditorState::animationInputText)
      .field("loopInputText", &DialogueCharacterEditorState::loopInputText)
      .field("idleInputText", &DialogueCharacterEditorState::idleInputText)
      .field("imageInputText", &DialogueCharacterEditorState::imageInputText)
      .field("scaleStepper", &DialogueCharacterEditorState::scaleStepper)
      .field("xStepper", &DialogueCharacterEditorState::xStepper)
      .field("yStepper", &DialogueCharacterEditorState::yStepper)
      .field("blockPressWhileTypingOn", &DialogueCharacterEditorState::blockPressWhileTypingOn)
      .field("currentGhosts", &DialogueCharacterEditorState::currentGhosts)
      .field("lastTab", &DialogueCharacterEditorState::lastTab)
      .field("transitioning", &DialogueCharacterEditorState::transitioning)
      .prop("_file", [](DialogueCharacterEditorState& s) { return runtime::Dynamic(s.exchange.file()); })
      .method("create", [](DialogueCharacterEditorState& s) { s.create(); })
      .method("update", [](DialogueCharacterEditorState& s, double e) { s.update(e); })
      .method("reloadCharacter", &DialogueCharacterEditorState::reloadCharacter)
      .method("reloadAnimationsDropDown", &DialogueCharacterEditorState::reloadAnimationsDropDown)
      .method("updateCharTypeBox", &DialogueCharacterEditorState::updateCharTypeBox)
      .method("updateTextBox", &DialogueCharacterEditorState::updateTextBox)
      .method("loadCharacter", &DialogueCharacterEditorState::loadCharacter)
      .method("saveCharacter", &DialogueCharacterEditorState::saveCharacter)
      .staticMethod(
          "ClipboardAdd", [](std::string prefix) { return DialogueCharacterEditorState::ClipboardAdd(prefix); },
          runtime::arg("prefix") = std::string());
}
