/*
 * Edits one story-menu character record and previews it in one of three slots. The record in
 * characterFile is the single source: the widgets and arrow keys write into it, and
 * reloadSelectedCharacter and updateOffset read it back to build the picture. Choosing another
 * slot does not change the record; updateCharacters gives every slot its default character again
 * and then lays the record over the chosen one. create() has to build the record, the slots, the
 * offset text and the panels before the first updateCharTypeBox, which touches them all. Saving
 * and loading go through the exchange member, whose answer arrives in a call-back.
 */
#include "states/editors/MenuCharacterEditorState.h"

#include <cmath>

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMethods.h"
#include "states/MenuKit.h"
#include "states/editors/EditorRecord.h"
#include "states/editors/EditorNotice.h"

namespace states::editors {

using flixel::FlxG;
using flixel::addons::ui::FlxUIInputText;
using flixel::addons::ui::FlxUINumericStepper;
using Key = flixel::input::keyboard::FlxKey;
using runtime::Dynamic;
using runtime::Ref;
using R = EditorRecord;

// The index in this list is the slot number: 0 opponent, 1 boyfriend, 2 girlfriend. create() and
// updateCharacters read one name for each slot, so the list must not be shorter than the group.
MenuCharacterEditorState::MenuCharacterEditorState() { defaultCharacters->items = {"dad", "bf", "gf"}; }

// Builds a new record on each call, so edits made to one do not show up in the next.
Dynamic MenuCharacterEditorState::defaultCharacterFile() {
  auto file = runtime::make<runtime::Anon>();
  file->setField("idle_anim", Dynamic("M Dad Idle"));
  file->setField("image", Dynamic("Menu_Dad"));
  file->setField("position", Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{0, 0})));
  file->setField("flipX", Dynamic(false));
  file->setField("scale", Dynamic(1));
  file->setField("confirm_anim", Dynamic("M Dad Idle"));
  return Dynamic(file);
}

// Traced for "menu_Big Boss": the last underscore is at 4, the rest is "Big Boss", lower case and
// without spaces it is "bigboss", and the result is "bigboss.json". Text without an underscore is
// used whole. Text that ends in one, such as "menu_", leaves just ".json", which saveCharacter
// takes as having no name.
std::string MenuCharacterEditorState::defaultFileName(const std::string& imageField) {
  const std::string trimmed = R::trimmed(imageField);
  const size_t cut = trimmed.rfind('_');
  std::string name = cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
  name = std::string(runtime::stringToLowerCase(runtime::String(name)).view());
  std::erase(name, ' ');
  return name + ".json";
}

// The two animation keys are what tells this kind of record from other editors' files, such as a
// week. Their values may be of any kind except null, and the other keys are not looked at, so code
// that reads an opened record must cope with missing or odd values.
bool MenuCharacterEditorState::isMenuCharacterFile(const Dynamic& record) {
  return R::isRecord(record) && EditorFileExchange::present(record, "idle_anim") &&
         EditorFileExchange::present(record, "confirm_anim");
}

// curTypeSelected is also reachable by name as a registered field, so its range is checked here on
// each use. Callers must handle null, and create() must have made the group before the first call.
objects::MenuCharacter* MenuCharacterEditorState::chosen() const {
  return curTypeSelected >= 0 && curTypeSelected < grpWeekCharacters->length()
             ? grpWeekCharacters->member(curTypeSelected)
             : nullptr;
}

void MenuCharacterEditorState::create() {
  // Comes first because the presence text and the input fields made further down take their
  // starting values from the record.
  characterFile = defaultCharacterFile();
  EditorKit::presence("Menu Character Editor", "Editting: " + R::text(characterFile, "image"));
  const double W = FlxG::width;
  grpWeekCharacters = runtime::make<flixel::group::FlxTypedGroup<objects::MenuCharacter>>();
  for (int i = 0; i < 3; ++i) {
    // On a screen 1280 wide the slots start at x 170, 490 and 810: a quarter of the width apart,
    // less 150.
    auto character =
        runtime::make<objects::MenuCharacter>(W * 0.25 * (1 + i) - 150, Dynamic(defaultCharacters->items[i]));
    character->y += 70;
    character->setAlpha(0.2);
    grpWeekCharacters->add(character.get());
  }
  // Added before the group, so the band is drawn behind the characters even though they were
  // created earlier.
  add(MenuKit::solid(0, 56, FlxG::width, 386, int(0xFFF9CF51)).get());
  add(grpWeekCharacters.get());

  // The starting text is replaced before the first frame, when updateCharTypeBox reaches
  // updateOffset.
  txtOffsets = runtime::make<flixel::text::FlxText>(20, 10, 0, "[0, 0]", 32);
  txtOffsets->setFormat("VCR OSD Mono", 32, int(0xFFFFFFFF), "center");
  txtOffsets->setAlpha(0.7);
  add(txtOffsets.get());

  auto tip = runtime::make<flixel::text::FlxText>(
      0, 540, W,
      "Arrow Keys - Change Offset (Hold shift for 10x speed)\n\t\t\t\nSpace - Play \"Start Press\" animation "
      "(Boyfriend Character Type)",
      16);
  tip->setFormat(backend::Paths::font("vcr.ttf"), 16, int(0xFFFFFFFF), "center");
  tip->scrollFactor->set(0, 0);
  add(tip.get());

  addEditorBox();
  FlxG::mouse->setVisible(true);
  // Needs the check boxes from addEditorBox as well as the slots and the offset text. It ticks the
  // starting slot and loads the record into it.
  updateCharTypeBox();
  MusicBeatState::create();
}

// Each tab box must exist before its page is filled, since addTypeUI and addCharacterUI end by
// adding their page to it. The boxes are placed by their own measured size, so both keep a gap of
// 50 to the bottom edge.
void MenuCharacterEditorState::addEditorBox() {
  UI_typebox = EditorKit::tabMenu({"Character Type"}, 120, 180);
  UI_typebox->x = 100;
  UI_typebox->y = FlxG::height - UI_typebox->getHeight() - 50;
  addTypeUI();
  add(UI_typebox.get());

  UI_mainbox = EditorKit::tabMenu({"Character"}, 240, 180);
  UI_mainbox->x = FlxG::width - UI_mainbox->getWidth() - 100;
  UI_mainbox->y = FlxG::height - UI_mainbox->getHeight() - 50;
  addCharacterUI();
  add(UI_mainbox.get());

  // The screen owns its buttons, so their call-backs reach it by plain pointer.
  MenuCharacterEditorState* self = this;
  // The x at which one button would sit in the middle. Going 60 to either side puts the two
  // buttons 120 apart around that place.
  const double centre = (FlxG::width - flixel::ui::FlxButton::DEFAULT_WIDTH) / 2;
  add(EditorKit::button(centre - 60, 480, "Load Character", [self] { self->loadCharacter(); }).get());
  add(EditorKit::button(centre + 60, 480, "Save Character", [self] { self->saveCharacter(); }).get());
}

void MenuCharacterEditorState::addTypeUI() {
  auto tab = EditorKit::page("Character Type");
  MenuCharacterEditorState* self = this;
  // Makes one call-back for each slot. It ignores the box's own tick and lets updateCharTypeBox
  // set all three again, which makes the boxes act as a radio group: a click on the ticked box
  // unticks it, and the call-back ticks it again.
  auto choose = [self](int slot) {
    return [self, slot] {
      self->curTypeSelected = slot;
      self->updateCharTypeBox();
    };
  };
  opponentCheckbox = EditorKit::checkBox(10, 20, "Opponent", 100, choose(0));
  boyfriendCheckbox = EditorKit::checkBox(opponentCheckbox->x, opponentCheckbox->y + 40, "Boyfriend", 100, choose(1));
  girlfriendCheckbox =
      EditorKit::checkBox(boyfriendCheckbox->x, boyfriendCheckbox->y + 40, "Girlfriend", 100, choose(2));
  tab->add(opponentCheckbox.get());
  tab->add(boyfriendCheckbox.get());
  tab->add(girlfriendCheckbox.get());
  UI_typebox->addGroup(tab.get());
}

void MenuCharacterEditorState::addCharacterUI() {
  auto tab = EditorKit::page("Character");
  imageInputText = EditorKit::field(10, 20, 80, R::text(characterFile, "image"));
  // update() skips its shortcuts while a field in this list is being typed in. A new text field
  // has to be added here too, or typing a space or moving the cursor in it would also drive the
  // preview.
  blockPressWhileTypingOn->items.push_back(imageInputText);
  idleInputText = EditorKit::field(10, imageInputText->y + 35, 100, R::text(characterFile, "idle_anim"));
  blockPressWhileTypingOn->items.push_back(idleInputText);
  confirmInputText = EditorKit::field(10, idleInputText->y + 35, 100, R::text(characterFile, "confirm_anim"));
  blockPressWhileTypingOn->items.push_back(confirmInputText);

  MenuCharacterEditorState* self = this;
  // Mirrors the sprite directly, without a reload, and stores the value in the record so that the
  // next reload or slot change keeps it.
  flipXCheckbox = EditorKit::checkBox(10, confirmInputText->y + 30, "Flip X", 100, [self] {
    const bool on = self->flipXCheckbox->getChecked();
    if (auto* sprite = self->chosen()) sprite->flipX = on;
    R::set(self->characterFile, "flipX", Dynamic(on));
  });
  auto reload = EditorKit::button(140, flipXCheckbox->y, "Reload Char", [self] { self->reloadSelectedCharacter(); });
  // Steps by 0.05 from a start of 1, between 0.1 and 30, with two decimals.
  scaleStepper = runtime::make<FlxUINumericStepper>(140, imageInputText->y, 0.05, 1, 0.1, 30, 2);

  tab->add(EditorKit::label(10, imageInputText->y, "Image file name:").get());
  tab->add(EditorKit::label(10, idleInputText->y, "Idle animation on the .XML:").get());
  tab->add(EditorKit::label(scaleStepper->x, scaleStepper->y, "Scale:").get());
  tab->add(flipXCheckbox.get());
  tab->add(reload.get());
  tab->add(EditorKit::label(10, confirmInputText->y, "Start Press animation on the .XML:").get());
  tab->add(imageInputText.get());
  tab->add(idleInputText.get());
  tab->add(confirmInputText.get());
  tab->add(scaleStepper.get());
  UI_mainbox->addGroup(tab.get());
}

// Finds the record key by comparing the sender with the known widgets. Text changes are only
// stored, so a half-typed sheet name is not looked up; the picture follows at the next reload, for
// example from the Reload Char button. A scale change reloads at once.
void MenuCharacterEditorState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic&,
                                        const Dynamic&) {
  if (id == FlxUIInputText::CHANGE_EVENT) {
    if (sender == imageInputText.get())
      R::set(characterFile, "image", Dynamic(imageInputText->getText()));
    else if (sender == idleInputText.get())
      R::set(characterFile, "idle_anim", Dynamic(idleInputText->getText()));
    else if (sender == confirmInputText.get())
      R::set(characterFile, "confirm_anim", Dynamic(confirmInputText->getText()));
  } else if (id == FlxUINumericStepper::CHANGE_EVENT && sender == scaleStepper.get()) {
    R::set(characterFile, "scale", Dynamic(scaleStepper->getValue()));
    reloadSelectedCharacter();
  }
}

// Sets the ticks from curTypeSelected, so that field must be changed before the call. A number
// outside 0 to 2 unticks all three boxes.
void MenuCharacterEditorState::updateCharTypeBox() {
  opponentCheckbox->setChecked(curTypeSelected == 0);
  boyfriendCheckbox->setChecked(curTypeSelected == 1);
  girlfriendCheckbox->setChecked(curTypeSelected == 2);
  updateCharacters();
}

// Returns each slot to its dimmed default, which also wipes the edited record's look from the slot
// that was chosen before. The reload has to come last, because the loop resets the chosen slot as
// well.
void MenuCharacterEditorState::updateCharacters() {
  for (int i = 0; i < grpWeekCharacters->length(); ++i) {
    objects::MenuCharacter* character = grpWeekCharacters->member(i);
    if (!character) continue;
    character->setAlpha(0.2);
    // An emptied name makes the character load again even when it did not change.
    character->character = Dynamic("");
    character->changeCharacter(Dynamic(defaultCharacters->items[i]));
  }
  reloadSelectedCharacter();
}

// Rebuilds the chosen slot from the record. With no sprite to show it on, it returns early and
// leaves the offset text and the presence as they were.
void MenuCharacterEditorState::reloadSelectedCharacter() {
  objects::MenuCharacter* sprite = chosen();
  if (!sprite) return;
  sprite->setAlpha(1);
  const std::string image = R::text(characterFile, "image");
  auto frames = EditorKit::sheet("menucharacters/" + image);
  // Set before the animations are added: new frames drop the old animations, and addByPrefix
  // searches the frames the sprite has at that moment.
  sprite->setFrames(frames);
  // A sheet that is not there shows nothing in the slot rather than the old picture.
  sprite->visible = frames != nullptr;
  sprite->animation->addByPrefix("idle", R::text(characterFile, "idle_anim"), 24, true);
  // Slot 1 alone gets a "confirm" animation, which matches the test for slot 1 at the space key in
  // update(). It does not loop, so it can finish and hand back to the idle.
  if (curTypeSelected == 1)
    sprite->animation->addByPrefix("confirm", R::text(characterFile, "confirm_anim"), 24, false);
  sprite->flipX = R::isTrue(characterFile, "flipX");
  // A scale that is missing or not a number, such as "big", counts as 1.
  const double scale = R::number(characterFile, "scale", 1);
  sprite->scale->set(scale, scale);
  // updateHitbox recalculates the sprite's offset from its new size, so updateOffset must run
  // after it or the record's position would be lost from the preview.
  sprite->updateHitbox();
  sprite->animation->play("idle");
  updateOffset();
  EditorKit::presence("Menu Character Editor", "Editting: " + image);
}

// Reads the position without changing the record. A missing or wrong value counts as 0, so a
// position of "up" shows as [0,0], while 10.7 and -4 show as [10.7,-4].
void MenuCharacterEditorState::updateOffset() {
  auto* position = R::list(characterFile, "position");
  const double x = R::numberAt(position, 0), y = R::numberAt(position, 1);
  if (auto* sprite = chosen()) sprite->offset->set(x, y);
  txtOffsets->setText("[" + runtime::numberToString(x) + "," + runtime::numberToString(y) + "]");
}

void MenuCharacterEditorState::nudge(int axis, int amount) {
  // Puts a list in place of a position that is not one, so the keys work on such a record too:
  // "up" becomes [1,0] after one press of the left key.
  runtime::ArrayBase* position = R::ensureList(characterFile, "position");
  if (!position) return;
  // Offsets are whole pixels; an opened file's fractions are cut off on the first move.
  const int x = static_cast<int>(std::trunc(R::numberAt(position, 0)));
  const int y = static_cast<int>(std::trunc(R::numberAt(position, 1)));
  // Both entries are written on each move, so a short list is filled up: [3] moved down by one
  // becomes [3,-1].
  R::setAt(*position, 0, Dynamic(axis == 0 ? x + amount : x));
  R::setAt(*position, 1, Dynamic(axis == 1 ? y + amount : y));
  updateOffset();
}

void MenuCharacterEditorState::update(double elapsed) {
  // While a text field is in use the whole block is skipped, Escape included, so typing cannot
  // leave the screen or move the picture.
  if (!EditorKit::typing(*blockPressWhileTypingOn)) {
    auto& keys = *FlxG::keys;
    if (keys.justPressed(Key::ESCAPE)) EditorKit::leave();
    const int step = keys.pressed(Key::SHIFT) ? 10 : 1;
    // The sprite's offset is subtracted from where it is drawn, so a larger x moves the picture
    // left and a larger y moves it up. That is why left and up add while right and down subtract.
    if (keys.justPressed(Key::LEFT)) nudge(0, step);
    if (keys.justPressed(Key::RIGHT)) nudge(0, -step);
    if (keys.justPressed(Key::UP)) nudge(1, step);
    if (keys.justPressed(Key::DOWN)) nudge(1, -step);
    if (keys.justPressed(Key::SPACE) && curTypeSelected == 1)
      if (auto* sprite = chosen()) sprite->animation->play("confirm", true);
  }
  // Looks at slot 1 whichever slot is selected. A finished one-shot animation would otherwise stay
  // on its last frame.
  objects::MenuCharacter* boyfriend = grpWeekCharacters->length() > 1 ? grpWeekCharacters->member(1) : nullptr;
  // curAnim() is tested first because a slot whose prefixes matched no frames has no current
  // animation.
  if (boyfriend && boyfriend->animation->curAnim() && boyfriend->animation->getName() == "confirm" &&
      boyfriend->animation->getFinished())
    boyfriend->animation->play("idle", true);
  MusicBeatState::update(elapsed);
}

void MenuCharacterEditorState::saveCharacter() {
  // Also covers a field holding nothing but spaces, as these are trimmed away before ".json" is
  // added.
  const std::string name = defaultFileName(imageInputText->getText());
  // The file is named after the image; with no image there is no name to offer.
  if (name == ".json") {
    EditorNotice::post("Type the image's name before saving", true);
    return;
  }
  // Hands over the whole record, so keys this editor does not know are written back as they were
  // loaded.
  exchange.save(characterFile, name);
}

void MenuCharacterEditorState::loadCharacter() {
  // The exchange belongs to this screen and ends with it, so it reaches it by pointer.
  MenuCharacterEditorState* self = this;
  // A record refused by isMenuCharacterFile does not reach the call-back, and the current one
  // stays in place.
  exchange.open(isMenuCharacterFile, [self](const Dynamic& record, const std::string&) {
    // Replaced before anything else, because the reload and updateOffset read characterFile and
    // not the call-back's argument.
    self->characterFile = record;
    self->reloadSelectedCharacter();
    self->imageInputText->setInputText(R::text(record, "image"));
    self->idleInputText->setInputText(R::text(record, "idle_anim"));
    self->confirmInputText->setInputText(R::text(record, "confirm_anim"));
    // The stepper holds the value to its own limits, but the record keeps the file's number: a
    // scale of 0.05 shows as 0.1 here, while the preview uses 0.05 and a save writes 0.05.
    self->scaleStepper->setValue(R::number(record, "scale", 1));
    self->updateOffset();
  });
}

}  // namespace states::editors

// The quoted names are separate from the C++ identifiers, so renaming a member leaves its
// registered name alone. The "_file" entry has no member behind it; it asks the exchange for its
// file on each read.
VORTA_REGISTER(states::editors::MenuCharacterEditorState, "states.editors.MenuCharacterEditorState",
               backend::MusicBeatState) {
  using states::editors::MenuCharacterEditorState;
  b.ctor<>()
      .field("grpWeekCharacters", &MenuCharacterEditorState::grpWeekCharacters)
      .field("characterFile", &MenuCharacterEditorState::characterFile)
      .field("txtOffsets", &MenuCharacterEditorState::txtOffsets)
      .field("defaultCharacters", &MenuCharacterEditorState::defaultCharacters)
      .field("UI_typebox", &MenuCharacterEditorState::UI_typebox)
      .field("UI_mainbox", &MenuCharacterEditorState::UI_mainbox)
      .field("blockPressWhileTypingOn", &MenuCharacterEditorState::blockPressWhileTypingOn)
      .field("opponentCheckbox", &MenuCharacterEditorState::opponentCheckbox)
      .field("boyfriendCheckbox", &MenuCharacterEditorState::boyfriendCheckbox)
      .field("girlfriendCheckbox", &MenuCharacterEditorState::girlfriendCheckbox)
      .field("curTypeSelected", &MenuCharacterEditorState::curTypeSelected)
      .field("imageInputText", &MenuCharacterEditorState::imageInputText)
      .field("idleInputText", &MenuCharacterEditorState::idleInputText)
      .field("confirmInputText", &MenuCharacterEditorState::confirmInputText)
      .field("scaleStepper", &MenuCharacterEditorState::scaleStepper)
      .field("flipXCheckbox", &MenuCharacterEditorState::flipXCheckbox)
      .prop("_file", [](MenuCharacterEditorState& s) { return runtime::Dynamic(s.exchange.file()); })
      .method("create", [](MenuCharacterEditorState& s) { s.create(); })
      .method("update", [](MenuCharacterEditorState& s, double e) { s.update(e); })
      .method("updateCharTypeBox", &MenuCharacterEditorState::updateCharTypeBox)
      .method("updateCharacters", &MenuCharacterEditorState::updateCharacters)
      .method("reloadSelectedCharacter", &MenuCharacterEditorState::reloadSelectedCharacter)
      .method("updateOffset", &MenuCharacterEditorState::updateOffset)
      .method("loadCharacter", &MenuCharacterEditorState::loadCharacter)
      .method("saveCharacter", &MenuCharacterEditorState::saveCharacter);
}
