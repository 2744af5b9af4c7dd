/*
 * Shows the key and button bindings as a scrolling list with two columns per action, and lets the
 * player rebind, delete or reset them. A fixed row table is turned into texts and boxes by
 * createTexts() for one page at a time, keyboard or gamepad. updateText() and updateAlt() then
 * place the rows and the highlight from curSelected and curAlt. While binding is set, update()
 * passes each frame to bindingFrame(), which writes into the live binding lists and redraws the
 * names. Everything relies on one index rule: option number k owns entries 2k and 2k + 1 in the
 * groups of names and boxes.
 */
#include "options/ControlsSubState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/InputFormatter.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/gamepad/FlxGamepadModel.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "objects/AlphaCharacter.h"
#include "options/OptionsBackdrop.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"

namespace options {

using flixel::FlxG;
using flixel::input::gamepad::FlxGamepadInputID;
using flixel::input::keyboard::FlxKey;
using runtime::Dynamic;
using states::MenuKit;

// Both the label of the reset row and the mark by which createTexts() and acceptRow() recognise
// it. The row table copies it when a menu is constructed, so changing it while that menu is open
// would break the match.
std::string ControlsSubState::defaultKey = "Reset to Default Keys";

namespace {

Dynamic rowOf(std::initializer_list<Dynamic> values) { return Dynamic(runtime::make<runtime::Array>(values).get()); }

// The rows: shown on the gamepad page too, then the text; an action row adds its
// settings key and its name in the rebind prompt.
runtime::Ref<runtime::Array> rowTable() {
  // The number of cells tells the kinds of row apart: four for an action, two for a header or the
  // reset row, one for a gap. Later code reads cells by position: 0 page flag, 1 text, 2 settings
  // key, 3 prompt name.
  auto action = [](bool pad, const char* text, const char* key, const char* name) {
    return rowOf({Dynamic(pad), Dynamic(text), Dynamic(key), Dynamic(name)});
  };
  auto header = [](bool pad, const std::string& text) { return rowOf({Dynamic(pad), Dynamic(text)}); };
  auto blank = [](bool pad) { return rowOf({Dynamic(pad)}); };
  return runtime::make<runtime::Array>(std::vector<Dynamic>{
      header(true, "NOTES"),
      action(true, "Left", "note_left", "Note Left"),
      action(true, "Down", "note_down", "Note Down"),
      action(true, "Up", "note_up", "Note Up"),
      action(true, "Right", "note_right", "Note Right"),
      blank(true),
      header(true, "UI"),
      action(true, "Left", "ui_left", "UI Left"),
      action(true, "Down", "ui_down", "UI Down"),
      action(true, "Up", "ui_up", "UI Up"),
      action(true, "Right", "ui_right", "UI Right"),
      blank(true),
      action(true, "Reset", "reset", "Reset"),
      action(true, "Accept", "accept", "Accept"),
      action(true, "Back", "back", "Back"),
      action(true, "Pause", "pause", "Pause"),
      blank(false),
      header(false, "VOLUME"),
      action(false, "Mute", "volume_mute", "Volume Mute"),
      action(false, "Up", "volume_up", "Volume Up"),
      action(false, "Down", "volume_down", "Volume Down"),
      blank(false),
      header(false, "DEBUG"),
      action(false, "Key 1", "debug_1", "Debug Key #1"),
      action(false, "Key 2", "debug_2", "Debug Key #2"),
      blank(true),
      blank(true),
      header(true, ControlsSubState::defaultKey),
  });
}

// Null when the row is not an array, which the callers test before reading any cell.
runtime::ArrayBase* cells(const Dynamic& row) { return row.as<runtime::ArrayBase>(); }
int sizeOf(const Dynamic& row) { return cells(row) ? cells(row)->length() : 0; }
// A row that is not an array gives an empty string, so a caller with no selected row gets an empty
// action name.
std::string cell(const Dynamic& row, int i) { return cells(row) ? cells(row)->at(i).toString() : std::string(); }

// True if any pad has just pressed any of the given buttons.
bool padJustPressed(std::initializer_list<int> ids) {
  for (int id : ids)
    if (FlxG::gamepads->anyJustPressed(id)) return true;
  return false;
}

// A menu item of the controls list: it keeps its x and moves 78 pixels a slot.
void makeListItem(objects::Alphabet& text, int targetY) {
  text.isMenuItem = true;
  text.changeX = false;
  text.distancePerItem->y = 60;
  text.targetY = targetY;
}

// Shrinks wide names to 230 pixels so they fit the 250 pixel box, and leaves narrow ones alone: a
// width of 460 gets scale 0.5, a width of 100 keeps 1.
void fitWidth(objects::Alphabet& text) { text.set_scaleX(std::min(1.0, 230 / text.getWidth())); }

// Takes the sprite out of the state before destroying it, so the state does not go on updating or
// drawing a destroyed object. The caller still has to reset its reference.
void removeAndDestroy(flixel::FlxState& from, runtime::Ref<flixel::FlxSprite>& sprite) {
  if (!sprite) return;
  from.remove(sprite.get());
  sprite->destroy();
}

}  // namespace

// The row table is filled before the body runs, because createTexts() at the end reads it. The
// add() order is the drawing order: the highlight lies over the black boxes but under the key
// names. All groups and the highlight must exist before createTexts().
ControlsSubState::ControlsSubState() : options(rowTable()) {
  bg = OptionsBackdrop::add(*this, keyboardColor);

  grpDisplay = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpDisplay.get());
  grpOptions = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpOptions.get());
  grpBlacks = runtime::make<flixel::group::FlxTypedGroup<objects::AttachedSprite>>();
  add(grpBlacks.get());
  selectSpr = runtime::make<objects::AttachedSprite>();
  selectSpr->makeGraphic(250, 78, static_cast<int>(0xFFFFFFFF));
  selectSpr->copyAlpha = false;
  selectSpr->setAlpha(0.75);
  add(selectSpr.get());
  grpBinds = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpBinds.get());

  controllerSpr = runtime::make<flixel::FlxSprite>(50, 40);
  // The image is cut into frames of 82 by 60, the first for the keyboard page and the second for
  // the gamepad page.
  controllerSpr->loadGraphic(backend::Paths::image("controllertype"), true, 82, 60);
  controllerSpr->antialiasing = backend::ClientPrefs::smoothing();
  controllerSpr->animation->add("keyboard", {0}, 1, false);
  controllerSpr->animation->add("gamepad", {1}, 1, false);
  add(controllerSpr.get());

  auto hint = runtime::make<objects::Alphabet>(60, 90, "CTRL", false);
  hint->set_alignment(objects::Alignment::CENTERED);
  hint->setScale(0.4);
  add(hint.get());

  createTexts();
}

// Rebuilds the whole list for the current page. curOptions maps an option number to its index in
// the row table, and curOptionsValid maps it to its slot on the page. On the gamepad page the two
// differ: the reset row is table row 27 but slot 18, because nine keyboard rows are left out.
void ControlsSubState::createTexts() {
  curOptions->items.clear();
  curOptionsValid->items.clear();
  for (flixel::group::FlxGroup* group :
       {static_cast<flixel::group::FlxGroup*>(grpDisplay.get()), static_cast<flixel::group::FlxGroup*>(grpBlacks.get()),
        static_cast<flixel::group::FlxGroup*>(grpOptions.get()),
        static_cast<flixel::group::FlxGroup*>(grpBinds.get())}) {
    // Members are destroyed while the group still lists them, since clear() empties that list.
    group->forEachAlive([](flixel::FlxBasic* member) { member->destroy(); });
    group->clear();
  }

  int position = 0;
  for (int i = 0; i < options->length(); ++i) {
    const Dynamic row = options->at(i);
    if (!cells(row)) continue;
    // A keyboard row left out here does not advance the position, so the gamepad page closes up
    // without holes.
    if (!cells(row)->at(0).truthy() && !onKeyboardMode) continue;
    if (sizeOf(row) > 1) {
      // Headers and the reset row both have two cells and are centred. Just the reset row can be
      // selected, and its text is what sets it apart.
      const bool centered = sizeOf(row) == 2;
      const bool isHeader = centered && cell(row, 1) != defaultKey;
      auto text = runtime::make<objects::Alphabet>(200, 300, cell(row, 1), !isHeader);
      makeListItem(*text, position);
      if (isHeader) {
        grpDisplay->add(text.get());
      } else {
        grpOptions->add(text.get());
        // These two lists grow together, one entry per member of grpOptions, so a single option
        // number indexes all three.
        curOptions->items.push_back(i);
        curOptionsValid->items.push_back(position);
      }
      text->ID = position;
      // Ends up as the slot of the last row with text, from which updateText() works out where
      // scrolling stops.
      lastID = position;
      if (centered)
        addCenteredText(*text, row, position);
      else
        addKeyText(*text, row, position);
      // The snap has to come before the shift below, or it would undo the shift and the row would
      // appear in place at once.
      text->snapToPosition();
      // Every text slides up into place.
      text->y += FlxG::height * 2;
    }
    // Gap rows have no text but still take up a slot, which makes the empty space between
    // sections.
    ++position;
  }
  // Sets the final targets, opacity and highlight for the new texts without moving the selection.
  updateText();
}

// Raises the row by 55 pixels in both its current and its start position, so that the two stay in
// agreement.
void ControlsSubState::addCenteredText(objects::Alphabet& text, const Dynamic&, int) {
  text.screenCenter(0x01);
  text.y -= 55;
  text.startPosition->y -= 55;
}

// The same number means different things on the two pages, so the code must come from the page
// being shown.
std::string ControlsSubState::nameOf(int code) const {
  return onKeyboardMode ? backend::InputFormatter::getKeyName(code) : backend::InputFormatter::getGamepadName(code);
}

// Returns the list held in the settings, not a copy, so writing to it changes the live binding.
// Null if the map does not exist or has no list for the action.
runtime::ArrayBase* ControlsSubState::pageList(const std::string& action) const {
  const auto& map = onKeyboardMode ? backend::ClientPrefs::keyBinds : backend::ClientPrefs::gamepadBinds;
  return map ? map->get(Dynamic(action)).as<runtime::ArrayBase>() : nullptr;
}

runtime::Ref<objects::Alphabet> ControlsSubState::bindText(double x, const std::string& text, int targetY) {
  auto made = runtime::make<objects::Alphabet>(x, 248, text, false);
  makeListItem(*made, targetY);
  return made;
}

// Adds one name and one black box per column, at offsets 350 and 650. This keeps the rule of two
// entries per option, which holds because the reset row, which has none, comes after all the
// action rows.
void ControlsSubState::addKeyText(objects::Alphabet& text, const Dynamic& row, int) {
  runtime::ArrayBase* list = pageList(cell(row, 2));
  for (int n = 0; n < 2; ++n) {
    const double column = 350 + 300 * n;
    const Dynamic code = list ? list->at(n) : Dynamic();
    // A missing list or an empty column is shown through the NONE code, so each action gets two
    // names even when nothing is bound.
    auto attach = bindText(210 + column, nameOf(code.isNull() ? FlxKey::NONE : code.toInt()), text.targetY);
    // Both names of a row get its option number: with six names already present, the next two have
    // 6 / 2 and 7 / 2, both 3.
    attach->ID = grpBinds->length() / 2;
    attach->snapToPosition();
    attach->y += FlxG::height * 2;
    grpBinds->add(attach.get());
    // The symbol swap comes before the fitting, so the width is measured on the text as it will be
    // shown.
    playstationCheck(*attach);
    fitWidth(*attach);

    auto black = runtime::make<objects::AttachedSprite>();
    black->makeGraphic(250, 78, static_cast<int>(0xFF000000));
    black->alphaMult = 0.4;
    // The box follows the row's text, so it scrolls along with it and needs no target slot of its
    // own.
    black->sprTracker = runtime::Ref<flixel::FlxSprite>(&text);
    black->xAdd = column;
    black->yAdd = -6;
    grpBlacks->add(black.get());
  }
}

// Moves the selection with wrap-around, then gives each row its new target slot and opacity. A
// move of 0 just refreshes the layout.
void ControlsSubState::updateText(int move) {
  const int count = curOptions->length();
  if (move != 0 && count > 0) {
    curSelected += move;
    if (curSelected < 0)
      curSelected = count - 1;
    else if (curSelected >= count)
      curSelected = 0;
  }
  // From here on the selection is a slot on the page, counting headers and gaps, and no longer an
  // option number.
  const int selected = curSelected >= 0 && curSelected < count ? curOptionsValid->items[curSelected] : 0;
  // The list keeps three rows above the selection and four below, except at its ends.
  int shift = 0;
  // Near an end the list stands still and the highlight moves instead. With slot 1 selected the
  // shift is 2, so targets count from slot 3. On the keyboard page lastID is 27, so selecting slot
  // 27 gives -4 and targets count from slot 23.
  if (selected < 3)
    shift = 3 - selected;
  else if (selected > lastID - 4)
    shift = (lastID - 4) - selected;

  grpDisplay->forEachAliveOf([&](objects::Alphabet* text) { text->targetY = text->ID - selected - shift; });
  grpOptions->forEachAliveOf([&](objects::Alphabet* text) {
    text->targetY = text->ID - selected - shift;
    text->setAlpha(text->ID == selected ? 1 : 0.6);
  });
  grpBinds->forEachAliveOf([&](objects::Alphabet* text) {
    // A name's ID is an option number, while the ID of a row text is its slot. The row is
    // therefore looked up as a group member, and its target and opacity are copied.
    if (objects::Alphabet* parent = grpOptions->member(text->ID)) {
      text->targetY = parent->targetY;
      text->setAlpha(parent->getAlpha());
    }
  });
  // The highlight has to be attached again, since the selected option may have changed.
  updateAlt();
  MenuKit::sound("scrollMenu");
}

// Ties the highlight to the box of the selected option and column, after switching columns if
// asked.
void ControlsSubState::updateAlt(bool doSwap) {
  if (doSwap) {
    curAlt = !curAlt;
    MenuKit::sound("scrollMenu");
  }
  // The reset row has no boxes. On the keyboard page it is option 17 after 17 actions, so its
  // index of 34 lies past the last box, 33, and the highlight is hidden.
  objects::AttachedSprite* box = grpBlacks->member(curSelected * 2 + (curAlt ? 1 : 0));
  selectSpr->sprTracker = runtime::Ref<flixel::FlxSprite>(box);
  selectSpr->visible = box != nullptr;
}

// Reads fixed keys and buttons instead of the bindings being edited, so the menu can still be used
// when an action has been left without a key.
void ControlsSubState::update(double elapsed) {
  // Until this delay has run out, rows keep moving through the base update but input is ignored.
  if (timeForMoving > 0) {
    timeForMoving = std::max(0.0, timeForMoving - elapsed);
    MusicBeatSubstate::update(elapsed);
    return;
  }
  auto& keys = *FlxG::keys;
  if (!binding) {
    if (keys.justPressed(FlxKey::ESCAPE) || FlxG::gamepads->anyJustPressed(FlxGamepadInputID::B)) {
      close();
      // Leaves at once, so no other key of the same frame acts on a menu that is closing.
      return;
    }
    if (keys.justPressed(FlxKey::CONTROL) ||
        padJustPressed({FlxGamepadInputID::LEFT_SHOULDER, FlxGamepadInputID::RIGHT_SHOULDER}))
      swapMode();
    if (keys.justPressed(FlxKey::LEFT) || keys.justPressed(FlxKey::RIGHT) ||
        padJustPressed({FlxGamepadInputID::DPAD_LEFT, FlxGamepadInputID::DPAD_RIGHT,
                        FlxGamepadInputID::LEFT_STICK_DIGITAL_LEFT, FlxGamepadInputID::LEFT_STICK_DIGITAL_RIGHT}))
      updateAlt(true);
    if (keys.justPressed(FlxKey::UP) ||
        padJustPressed({FlxGamepadInputID::DPAD_UP, FlxGamepadInputID::LEFT_STICK_DIGITAL_UP}))
      updateText(-1);
    else if (keys.justPressed(FlxKey::DOWN) ||
             padJustPressed({FlxGamepadInputID::DPAD_DOWN, FlxGamepadInputID::LEFT_STICK_DIGITAL_DOWN}))
      updateText(1);
    // Handled last and outside the binding branch, so the press that opens the prompt is not also
    // read as the new key: bindingFrame() first runs in the next frame.
    if (keys.justPressed(FlxKey::ENTER) || padJustPressed({FlxGamepadInputID::START, FlxGamepadInputID::A}))
      acceptRow();
  } else {
    bindingFrame(elapsed);
  }
  MusicBeatSubstate::update(elapsed);
}

// Gives an empty value when the selection is out of range, which the helpers for reading cells
// accept.
Dynamic ControlsSubState::selectedRow() const {
  if (curSelected < 0 || curSelected >= curOptions->length()) return {};
  return options->at(curOptions->items[curSelected]);
}

// On an action row this opens the rebind prompt; on the reset row it restores the defaults of the
// page and rebuilds the list.
void ControlsSubState::acceptRow() {
  const Dynamic row = selectedRow();
  if (!cells(row)) return;
  if (cell(row, 1) != defaultKey) {
    // Starts fully transparent and fades in to 0.6 behind the prompt texts, which are added after
    // it.
    bindingBlack = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFFFFFFFF));
    bindingBlack->setAlpha(0);
    MenuKit::tween(bindingBlack.get(), {{"alpha", 0.6}}, 0.35, flixel::tweens::FlxEase::linear);
    add(bindingBlack.get());
    bindingText = runtime::make<objects::Alphabet>(FlxG::width / 2.0, 160, "Rebinding " + cell(row, 3), false);
    bindingText->set_alignment(objects::Alignment::CENTERED);
    add(bindingText.get());
    bindingText2 =
        runtime::make<objects::Alphabet>(FlxG::width / 2.0, 340, "Hold ESC to Cancel\nHold Backspace to Delete", true);
    bindingText2->set_alignment(objects::Alignment::CENTERED);
    add(bindingText2.get());
    binding = true;
    // Cleared here so that time left from an earlier prompt cannot shorten the next hold.
    holdingEsc = 0;
    // The volume keys may be what the player is about to bind.
    backend::ClientPrefs::toggleVolumeKeys(false);
    MenuKit::sound("scrollMenu");
    return;
  }
  // Only the page shown goes back to its defaults.
  backend::ClientPrefs::resetKeys(Dynamic(!onKeyboardMode));
  // The reset may have changed the volume bindings, so the keys in use are read again.
  backend::ClientPrefs::reloadVolumeKeys();
  const int kept = curSelected;
  // The names on screen still show the old bindings, so the rows are built anew from the settings.
  createTexts();
  curSelected = kept;
  updateText();
  MenuKit::sound("cancelMenu");
}

// Ordinary keys are taken on the press, Escape and Backspace on the release. A short tap of Escape
// therefore binds it: the press frame goes to the hold timer, and the release frame gets here. The
// release of the Enter that opened the prompt is ignored.
int ControlsSubState::takenKey() const {
  auto& keys = *FlxG::keys;
  const int pressed = keys.firstJustPressed(), released = keys.firstJustReleased();
  if (pressed == FlxKey::NONE && released == FlxKey::NONE) return FlxKey::NONE;
  // Escape and Backspace count only when let go before their hold ends.
  if (pressed != FlxKey::NONE && pressed != FlxKey::ESCAPE && pressed != FlxKey::BACKSPACE) return pressed;
  if (released == FlxKey::ESCAPE || released == FlxKey::BACKSPACE) return released;
  return FlxKey::NONE;
}

// The gamepad counterpart of takenKey(): Back and B are taken on release, because holding them
// deletes or cancels, and other buttons on the press.
int ControlsSubState::takenButton() const {
  auto& pads = *FlxG::gamepads;
  const bool anyPress = pads.anyJustPressed(FlxGamepadInputID::ANY);
  const bool leftTrigger = pads.anyJustPressed(FlxGamepadInputID::LEFT_TRIGGER);
  const bool rightTrigger = pads.anyJustPressed(FlxGamepadInputID::RIGHT_TRIGGER);
  const bool anyRelease = pads.anyJustReleased(FlxGamepadInputID::ANY);
  if (!anyPress && !leftTrigger && !rightTrigger && !anyRelease) return FlxGamepadInputID::NONE;
  int pressed = FlxGamepadInputID::NONE, released = FlxGamepadInputID::NONE;
  // Triggers are asked for by name and win over other buttons pressed in the same frame, the left
  // one before the right.
  if (leftTrigger) {
    pressed = FlxGamepadInputID::LEFT_TRIGGER;
  } else if (rightTrigger) {
    pressed = FlxGamepadInputID::RIGHT_TRIGGER;
  } else {
    // Pads plugged in while the menu is open are among these.
    for (auto* pad : pads.getActiveGamepads()) {
      pressed = pad->firstWith(flixel::input::FlxInput::JUST_PRESSED);
      released = pad->firstWith(flixel::input::FlxInput::JUST_RELEASED);
      // Stops at the first pad with a press or a release, so a later idle pad cannot overwrite the
      // result with NONE.
      if (pressed != FlxGamepadInputID::NONE || released != FlxGamepadInputID::NONE) break;
    }
  }
  if (pressed != FlxGamepadInputID::NONE && pressed != FlxGamepadInputID::BACK && pressed != FlxGamepadInputID::B)
    return pressed;
  if (released == FlxGamepadInputID::BACK || released == FlxGamepadInputID::B) return released;
  return FlxGamepadInputID::NONE;
}

// Runs once per frame while the prompt is open. A held cancel or delete key has priority, and a
// new binding is looked for just in frames where neither is down.
void ControlsSubState::bindingFrame(double elapsed) {
  const Dynamic row = selectedRow();
  const std::string action = cell(row, 2);
  const int column = curAlt ? 1 : 0;
  auto& keys = *FlxG::keys;
  auto& pads = *FlxG::gamepads;
  // One timer for both holds: it starts again only in a frame where neither is held.
  if (keys.pressed(FlxKey::ESCAPE) || pads.anyPressed(FlxGamepadInputID::B)) {
    // Adds real time, so the hold lasts half a second at any frame rate. Cancelling leaves the
    // binding list as it was.
    holdingEsc += elapsed;
    if (holdingEsc > 0.5) {
      MenuKit::sound("cancelMenu");
      closeBinding();
    }
    // Returns even before the hold is complete, so no other key is taken while this one is down.
    return;
  }
  if (keys.pressed(FlxKey::BACKSPACE) || pads.anyPressed(FlxGamepadInputID::BACK)) {
    holdingEsc += elapsed;
    if (holdingEsc > 0.5) {
      // Deleting writes NONE into the selected column, and the clean-up that follows works on the
      // stored list for this action.
      if (runtime::ArrayBase* list = pageList(action)) list->setAt(column, Dynamic(FlxKey::NONE));
      backend::ClientPrefs::clearInvalidKeys(action);
      updateBind(curSelected * 2 + column, nameOf(FlxKey::NONE));
      MenuKit::sound("cancelMenu");
      closeBinding();
    }
    return;
  }
  // A key let go early drops its partial hold, and the same frame can then take it as the new
  // binding.
  holdingEsc = 0;
  const int taken = onKeyboardMode ? takenKey() : takenButton();
  // This one test serves both pages, which requires the keyboard and gamepad NONE codes to be
  // equal.
  if (taken == FlxKey::NONE) return;
  runtime::ArrayBase* list = pageList(action);
  if (!list) return;
  // A second column written into an empty list leaves no phantom code 0 (a key or the
  // A button) before it: the gap is no binding, which the clean-up below removes.
  for (int i = list->length(); i < column; ++i) list->setAt(i, Dynamic(FlxKey::NONE));
  list->setAt(column, Dynamic(taken));
  // The two columns of one action never hold the same code.
  const Dynamic other = list->at(1 - column);
  // Binding a code already in the other column moves it: with A in the first column, taking A for
  // the second empties the first.
  if (!other.isNull() && other.toInt() == taken) list->setAt(1 - column, Dynamic(FlxKey::NONE));
  backend::ClientPrefs::clearInvalidKeys(action);
  // Both columns are redrawn because the clean-up can shift them. With A and B bound, taking A for
  // the second column leaves NONE and A, then just A, which now shows in the first column.
  for (int n = 0; n < 2; ++n) {
    const Dynamic code = list->at(n);
    updateBind(curSelected * 2 + n, nameOf(code.isNull() ? FlxKey::NONE : code.toInt()));
  }
  MenuKit::sound("confirmMenu");
  closeBinding();
}

// Replaces one name by a new text in the same group slot. An index with no text is ignored.
void ControlsSubState::updateBind(int num, const std::string& text) {
  objects::Alphabet* old = grpBinds->member(num);
  if (!old) return;
  // Holds a reference so the old text outlives its removal from the group, as it is still used
  // until destroy().
  runtime::Ref<objects::Alphabet> keep(old);
  auto made = bindText(350 + 300 * (num % 2), text, old->targetY);
  made->ID = old->ID;
  // Takes over the old position, so the new name appears in place and does not slide in from
  // below.
  made->setPosition(old->x, old->y);
  playstationCheck(*made);
  fitWidth(*made);
  old->kill();
  grpBinds->remove(old, true);
  // Removing with a splice and inserting at the same index keeps the order of the group, on which
  // all lookups by 2k and 2k + 1 depend.
  grpBinds->insert(num, made.get());
  old->destroy();
}

// Ends the prompt after a binding, a deletion or a cancel. Each object is removed from the state,
// destroyed and released, so the next prompt starts with new ones.
void ControlsSubState::closeBinding() {
  binding = false;
  removeAndDestroy(*this, bindingBlack);
  bindingBlack.reset();
  if (bindingText) {
    remove(bindingText.get());
    bindingText->destroy();
    bindingText.reset();
  }
  if (bindingText2) {
    remove(bindingText2.get());
    bindingText2->destroy();
    bindingText2.reset();
  }
  // Pairs with switching the volume keys off in acceptRow(), and picks up a volume binding that
  // has just changed.
  backend::ClientPrefs::reloadVolumeKeys();
}

// Switches between the keyboard and gamepad pages and rebuilds the rows.
void ControlsSubState::swapMode() {
  // A running fade is stopped first, or two tweens would set the background colour at once during
  // quick switches.
  if (colorTween) colorTween->cancel();
  flixel::tweens::TweenOptions ease;
  ease.ease = flixel::tweens::FlxEase::linear;
  // Starts from the colour of the moment, made opaque, so an interrupted fade goes on without a
  // jump. The target is chosen before the mode flips, so on the keyboard page it is the gamepad
  // colour.
  colorTween = runtime::Ref<flixel::tweens::FlxTween>(
      flixel::tweens::FlxTween::color(bg.get(), 0.5, bg->getColor() | static_cast<int>(0xFF000000),
                                      onKeyboardMode ? gamepadColor : keyboardColor, ease)
          .get());
  onKeyboardMode = !onKeyboardMode;
  // The gamepad page has 13 options against 18 on the keyboard page, so an old selection such as
  // 17 could lie outside the new list.
  curSelected = 0;
  curAlt = false;
  controllerSpr->animation->play(onKeyboardMode ? "keyboard" : "gamepad");
  // Comes after the flip and the resets, since it reads the mode to choose rows and lists and the
  // selection to place them.
  createTexts();
}

// Swaps the letter image for a name that is exactly one square bracket, and just on the gamepad
// page when the first active pad is a PS4 model. Other names keep the normal alphabet.
void ControlsSubState::playstationCheck(objects::Alphabet& alpha) {
  if (onKeyboardMode) return;
  auto* pad = FlxG::gamepads->firstActive();
  if (!pad || pad->model != flixel::input::gamepad::FlxGamepadModel::PS4) return;
  if (alpha.text != "[" && alpha.text != "]") return;
  // A text without letters gives null here and is left unchanged.
  objects::AlphaCharacter* letter = alpha.letters->length() > 0 ? alpha.letters->items[0].get() : nullptr;
  if (!letter) return;
  letter->set_image("alphabet_playstation");
  // The new image can differ in size, so the hitbox is refreshed before the offset is adjusted by
  // hand.
  letter->updateHitbox();
  letter->offset->x += 4;
  letter->offset->y -= 5;
}

}  // namespace options

VORTA_REGISTER(options::ControlsSubState, "options.ControlsSubState", backend::MusicBeatSubstate) {
  using objects::Alphabet;
  using options::ControlsSubState;
  b.ctor<>()
      .staticField("defaultKey", &ControlsSubState::defaultKey)
      .field("curSelected", &ControlsSubState::curSelected)
      .field("curAlt", &ControlsSubState::curAlt)
      .field("options", &ControlsSubState::options)
      .field("curOptions", &ControlsSubState::curOptions)
      .field("curOptionsValid", &ControlsSubState::curOptionsValid)
      .field("bg", &ControlsSubState::bg)
      .field("grpDisplay", &ControlsSubState::grpDisplay)
      .field("grpBlacks", &ControlsSubState::grpBlacks)
      .field("grpOptions", &ControlsSubState::grpOptions)
      .field("grpBinds", &ControlsSubState::grpBinds)
      .field("selectSpr", &ControlsSubState::selectSpr)
      .field("gamepadColor", &ControlsSubState::gamepadColor)
      .field("keyboardColor", &ControlsSubState::keyboardColor)
      .field("onKeyboardMode", &ControlsSubState::onKeyboardMode)
      .field("controllerSpr", &ControlsSubState::controllerSpr)
      .field("lastID", &ControlsSubState::lastID)
      .field("binding", &ControlsSubState::binding)
      .field("holdingEsc", &ControlsSubState::holdingEsc)
      .field("bindingBlack", &ControlsSubState::bindingBlack)
      .field("bindingText", &ControlsSubState::bindingText)
      .field("bindingText2", &ControlsSubState::bindingText2)
      .field("timeForMoving", &ControlsSubState::timeForMoving)
      .field("colorTween", &ControlsSubState::colorTween)
      .method("update", [](ControlsSubState& s, double elapsed) { s.update(elapsed); })
      .method("createTexts", &ControlsSubState::createTexts)
      .method("addCenteredText",
              [](ControlsSubState& s, Alphabet* t, const runtime::Dynamic& row, int p) {
                // The wrapped method takes a reference, so a null text from the caller is ignored,
                // as in the two similar wrappers below.
                if (t) s.addCenteredText(*t, row, p);
              })
      .method("addKeyText",
              [](ControlsSubState& s, Alphabet* t, const runtime::Dynamic& row, int p) {
                if (t) s.addKeyText(*t, row, p);
              })
      .method("updateText", [](ControlsSubState& s, int move) { s.updateText(move); })
      .method("updateAlt", [](ControlsSubState& s, bool swap) { s.updateAlt(swap); })
      .method("updateBind", &ControlsSubState::updateBind)
      .method("swapMode", &ControlsSubState::swapMode)
      .method("playstationCheck",
              [](ControlsSubState& s, Alphabet* t) {
                if (t) s.playstationCheck(*t);
              })
      .method("closeBinding", &ControlsSubState::closeBinding);
}
