/*
 * Edits the three colours of each note lane, in either a normal or a pixel set, directly in the
 * live settings. curSelectedNote and curSelectedMode pick the lane and the colour within it, and
 * keys, typed hex digits, the clipboard and the colour pickers all change that one entry. An edit
 * goes through setShaderColor() into dataArray, and updateColors() then carries it to the number
 * texts, the markers and the shader palettes. Each frame update() collects the input in a Frame
 * and passes it through readDevice(), keys(), buttons(), clickAt() and drag(), in that order.
 * spawnNotes() rebuilds the notes for a set and has to be followed by updateNotes().
 */
#include "options/NotesSubState.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/shapes/FlxShapeCircle.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxGradient.h"
#include "lime/system/Clipboard.h"
#include "objects/AlphaCharacter.h"
#include "openfl/display/BitmapData.h"
#include "options/OptionsBackdrop.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace options {

using flixel::FlxG;
using flixel::input::gamepad::FlxGamepadInputID;
using flixel::input::keyboard::FlxKey;
using flixel::util::FlxColor;
using runtime::Dynamic;
using states::MenuKit;

namespace {

constexpr int kWhite = static_cast<int>(0xFFFFFFFF);
constexpr int kBlack = static_cast<int>(0xFF000000);

// Maps key codes to the hex digit they type, from both number rows and A to F. It relies on the
// codes being consecutive: FlxKey::A + 5 gives "F".
runtime::Ref<runtime::haxe::ds::IntMap> typeKeys() {
  auto map = runtime::make<runtime::haxe::ds::IntMap>();
  for (int d = 0; d < 10; ++d) {
    map->set(Dynamic(FlxKey::ZERO + d), Dynamic(std::to_string(d)));
    map->set(Dynamic(FlxKey::NUMPADZERO + d), Dynamic(std::to_string(d)));
  }
  for (int l = 0; l < 6; ++l) map->set(Dynamic(FlxKey::A + l), Dynamic(std::string(1, char('A' + l))));
  return map;
}

runtime::Ref<flixel::FlxSprite> circle(double radius) {
  auto shape = runtime::make<flixel::addons::display::shapes::FlxShapeCircle>(0, 0, radius, 0, kBlack, kWhite);
  // Drawn centred on its position.
  shape->offset->set(radius, radius);
  shape->setAlpha(0.6);
  return shape;
}

// Loads a picture as a sheet of square cells with the given edge. Callers that use the pixel
// picture turn the smoothing off again afterwards.
runtime::Ref<flixel::FlxSprite> frameSheet(double x, double y, const std::string& picture, int size) {
  auto sprite = runtime::make<flixel::FlxSprite>(x, y);
  sprite->loadGraphic(backend::Paths::image("noteColorMenu/" + picture), true, size, size);
  sprite->antialiasing = backend::ClientPrefs::smoothing();
  return sprite;
}

// Null if there is no set or no list for the lane, so callers test the result before using it.
runtime::ArrayBase* laneOf(const runtime::ArrayBase* set, int lane) {
  return set ? set->at(lane).as<runtime::ArrayBase>() : nullptr;
}

// A lane without colours reads as 0. Parts 0, 1 and 2 are the red, green and blue inputs of the
// lane's palette, each a full colour of its own.
int colourAt(const runtime::ArrayBase* set, int lane, int part) {
  runtime::ArrayBase* colours = laneOf(set, lane);
  return colours ? colours->at(part).toInt() : 0;
}

bool shiftOrShoulder() {
  return FlxG::keys->pressed(FlxKey::SHIFT) || FlxG::gamepads->anyPressed(FlxGamepadInputID::LEFT_SHOULDER);
}

}  // namespace

// Members draw in the order they are added, so the backdrop comes first and the pointer last. The
// pickers and texts must exist before updateNotes() runs, because that ends in updateColors(),
// which writes to them.
NotesSubState::NotesSubState() : allowedTypeKeys(typeKeys()) {
  OptionsBackdrop::add(*this, static_cast<int>(0xFFFDA071));

  modeBG = MenuKit::solid(215, 85, 315, 115, kBlack);
  // The two strips mark which row the arrow keys act on. They appear once a key is used and go
  // away again on a click in a row.
  modeBG->visible = false;
  modeBG->setAlpha(0.4);
  add(modeBG.get());
  notesBG = MenuKit::solid(140, 190, 480, 125, kBlack);
  notesBG->visible = false;
  notesBG->setAlpha(0.4);
  add(notesBG.get());

  // Added while still empty to fix their place beneath the panels; spawnNotes() refills them in
  // place.
  add(modeNotes.get());
  add(myNotes.get());

  auto panel = MenuKit::solid(720, 0, FlxG::width - 720, FlxG::height, kBlack);
  panel->setAlpha(0.25);
  add(panel.get());
  auto inner = MenuKit::solid(750, 160, FlxG::width - 780, 540, kBlack);
  inner->setAlpha(0.25);
  add(inner.get());

  auto ctrl = runtime::make<objects::Alphabet>(50, 86, "CTRL", false);
  ctrl->set_alignment(objects::Alignment::CENTERED);
  ctrl->setScale(0.4);
  add(ctrl.get());

  copyButton = MenuKit::picture("noteColorMenu/copy", 760, 50);
  copyButton->setAlpha(0.6);
  add(copyButton.get());
  pasteButton = MenuKit::picture("noteColorMenu/paste", 1180, 50);
  pasteButton->setAlpha(0.6);
  add(pasteButton.get());

  // White at the top and black at the bottom, so height stands for brightness; drag() and
  // updateColors() both count on this direction.
  colorGradient = flixel::util::FlxGradient::createGradientFlxSprite(60, 360, {kWhite, kBlack});
  colorGradient->setPosition(780, 200);
  add(colorGradient.get());
  colorGradientSelector = MenuKit::solid(770, 200, 80, 10, kWhite);
  // Half the bar's height, so that its y names the middle line.
  colorGradientSelector->offset->y = 5;
  add(colorGradientSelector.get());

  // Its pixels stay readable for the swatch pick.
  colorPalette = runtime::make<flixel::FlxSprite>(820, 580);
  colorPalette->loadGraphic(backend::Paths::image("noteColorMenu/palette", {}, false));
  // One pixel of the picture becomes a swatch of 20 by 20. clickAt() divides by this scale to get
  // back to the pixel.
  colorPalette->scale->set(20, 20);
  colorPalette->updateHitbox();
  colorPalette->antialiasing = false;
  add(colorPalette.get());

  colorWheel = MenuKit::picture("noteColorMenu/colorWheel", 860, 200);
  // The wheel is kept round: its width and height are used as one diameter for the marker and the
  // drag.
  colorWheel->setGraphicSize(360, 360);
  colorWheel->updateHitbox();
  add(colorWheel.get());
  colorWheelSelector = circle(8);
  add(colorWheelSelector.get());

  alphabetR = makeColorAlphabet(880, 90);
  alphabetG = makeColorAlphabet(980, 90);
  alphabetB = makeColorAlphabet(1080, 90);
  alphabetHex = makeColorAlphabet(980, 35);

  // Its y and height also set the band in which a click starts the typing, so moving the caret
  // moves that band.
  hexTypeLine = MenuKit::solid(0, 20, 5, 62, kWhite);
  hexTypeLine->visible = false;
  add(hexTypeLine.get());

  spawnNotes();
  // Instant, so the receptors open in their final pose.
  updateNotes(true);
  MenuKit::sound("scrollMenu", 0.6);

  // A font in the mods folder takes the place of the bundled one if the file exists.
  const std::string font = backend::Paths::modFolders("fonts/komikah.ttf");
  auto tipFont = [&](flixel::text::FlxText& text) {
    text.setFormat(std::filesystem::exists(font) ? font : std::string("assets/fonts/komikah.ttf"), 16, kWhite, "left",
                   flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
    text.setBorderSize(2);
  };
  auto tip = runtime::make<flixel::text::FlxText>(20, 660, 0, "Press RELOAD to Reset the selected Note Part.", 16);
  tipFont(*tip);
  add(tip.get());
  tipTxt = runtime::make<flixel::text::FlxText>(20, 684, 0, "", 16);
  tipFont(*tipTxt);
  add(tipTxt.get());
  updateTip();

  controllerPointer = circle(20);
  controllerPointer->screenCenter();
  add(controllerPointer.get());

  const bool controller = get_controls()->controllerMode;
  FlxG::mouse->setVisible(!controller);
  controllerPointer->visible = controller;
  // Stored so that readDevice() reacts only to a later change of device.
  _lastControllerMode = controller;
}

// Adds the text to the screen itself; the caller only keeps the reference.
runtime::Ref<objects::Alphabet> NotesSubState::makeColorAlphabet(double x, double y) {
  auto text = runtime::make<objects::Alphabet>(x, y, "", true);
  text->set_alignment(objects::Alignment::CENTERED);
  text->setScale(0.6);
  add(text.get());
  return text;
}

// Throws away all that depends on the edited set and builds it again, keeping the selected lane
// and part. It runs once at the start and again at every switch of set.
void NotesSubState::spawnNotes() {
  auto& settings = *backend::ClientPrefs::data;
  // Shares the settings' own list rather than copying it, so every colour written to dataArray is
  // at once the live setting.
  dataArray = onPixel ? settings.arrowRGBPixel : settings.arrowRGB;
  // The receptors, the note and the lane palettes below take the set being edited.
  states::PlayState::stageUI = onPixel ? "pixel" : "normal";

  // The casts bring the two differently typed groups to their common base, so one loop can empty
  // both.
  for (auto* group :
       {static_cast<flixel::group::FlxGroup*>(modeNotes.get()), static_cast<flixel::group::FlxGroup*>(myNotes.get())}) {
    group->forEachAlive([](flixel::FlxBasic* member) {
      member->kill();
      member->destroy();
    });
    // Destroyed members would otherwise stay in the list and be reached by the next pass over the
    // group.
    group->clear();
  }
  // Their slots stay empty: the new set button takes the first free one.
  for (flixel::FlxSprite* old : {skinNote.get(), static_cast<flixel::FlxSprite*>(bigNote.get())}) {
    // Both are null on the first call.
    if (!old) continue;
    remove(old);
    old->destroy();
  }

  // The set button shows the set that is not being edited.
  skinNote = frameSheet(48, 24, onPixel ? "note" : "notePixel", onPixel ? 160 : 17);
  skinNote->setGraphicSize(68);
  skinNote->updateHitbox();
  skinNote->animation->add("anim", {0}, 24, true);
  skinNote->animation->play("anim", true);
  // Here the pixel picture is on the button exactly when the normal set is being edited.
  if (!onPixel) skinNote->antialiasing = false;
  add(skinNote.get());

  for (int i = 0; i < 3; ++i) {
    // The three buttons share one sheet: button i shows frame i and carries i as its ID, which is
    // later compared with curSelectedMode.
    auto part = frameSheet(230 + 100 * i, 100, onPixel ? "notePixel" : "note", onPixel ? 17 : 160);
    part->setGraphicSize(85);
    part->updateHitbox();
    part->animation->add("anim", {i}, 24, true);
    part->animation->play("anim", true);
    part->ID = i;
    if (onPixel) part->antialiasing = false;
    modeNotes->add(part.get());
  }

  // Every lane palette is made afresh from the edited set.
  objects::Note::globalRgbShaders = runtime::make<objects::Note::PaletteList>();
  const int lanes = dataArray ? dataArray->length() : 0;
  for (int i = 0; i < lanes; ++i) {
    // The lane's palette has to be in place before the receptor is made and before getShader() can
    // return it.
    objects::Note::initializeGlobalRGBShader(i);
    // Spreads the lanes evenly over 480 pixels: four lanes stand at 150, 270, 390 and 510. The
    // 480.0 keeps the division from being cut to a whole number.
    auto note = runtime::make<objects::StrumNote>(150 + (480.0 / lanes) * i, 200, i, 0);
    note->useRGBShader = true;
    note->setGraphicSize(102);
    note->updateHitbox();
    note->ID = i;
    myNotes->add(note.get());
  }

  bigNote = runtime::make<objects::Note>(0, 0, nullptr, false, true);
  bigNote->setPosition(250, 325);
  bigNote->setGraphicSize(250);
  bigNote->updateHitbox();
  // The large note uses the lane's palette itself, so setChannel() recolours it without touching
  // the note.
  if (shaders::RGBPalette* palette = getShader()) {
    bigNote->rgbShader->parent = runtime::Ref<shaders::RGBPalette>(palette);
    bigNote->shader = palette->shader;
  }
  // One animation per lane colour, named by index so that updateNotes() can pick it with the
  // lane's number.
  const int colours = objects::Note::colArray ? objects::Note::colArray->length() : 0;
  for (int i = 0; i < colours; ++i) {
    const std::string name = "note" + std::to_string(i);
    // The added 0 narrows the prefix to numbered frames: for a name N it matches N0000 but not "N
    // hold0000". The pixel sheet has no names, so its frames are taken by number, 4 to 7 for the
    // first four.
    if (!onPixel)
      bigNote->animation->addByPrefix(name, objects::Note::colArray->at(i).toString() + "0", 24, true);
    else
      bigNote->animation->add(name, {i + 4}, 24, true);
  }
  // Placed right behind the receptors; a plain add() would take any free slot, or the end of the
  // list above the panels.
  insert(indexOf(myNotes.get()) + 1, bigNote.get());
  _storedColor = getShaderColor();
  // The global was changed only for the objects built above. A return added before this line would
  // have to put it back too.
  states::PlayState::stageUI = "normal";
}

// Shows the current selection: dims what isn't selected, poses the receptors, and refreshes the
// colours. With instant set, the receptors' animations jump to their end.
void NotesSubState::updateNotes(bool instant) {
  modeNotes->forEachOf([&](flixel::FlxSprite* part) { part->setAlpha(part->ID == curSelectedMode ? 1 : 0.6); });
  myNotes->forEachOf([&](objects::StrumNote* note) {
    const bool selected = note->ID == curSelectedNote;
    const std::string wanted = selected ? "confirm" : "pressed";
    note->setAlpha(selected ? 1 : 0.6);
    // Leaves a receptor alone if it already plays the wanted animation, so only those whose state
    // changed start over.
    if (!note->animation->curAnim() || note->animation->getName() != wanted) note->playAnim(wanted, true);
    if (instant && note->animation->curAnim()) note->animation->curAnim()->finish();
  });
  bigNote->animation->play("note" + std::to_string(curSelectedNote), true);
  updateColors();
}

std::string NotesSubState::hexText() const {
  const int color = getShaderColor();
  // Keeps the last six digits and so drops the alpha and any prefix: 0xFFFDA071 becomes "FDA071".
  return FlxColor::toHexString(color).substr(FlxColor::toHexString(color).size() - 6);
}

// Shows the selected colour everywhere. The optional colour replaces it for the wheel's marker
// only: near black a colour loses its hue and saturation, and during a brightness drag the marker
// would wander off without it.
void NotesSubState::updateColors(std::optional<int> specific) {
  const int color = getShaderColor();
  const int wheelColor = specific ? *specific : color;
  alphabetR->set_text(std::to_string(FlxColor::red(color)));
  alphabetG->set_text(std::to_string(FlxColor::green(color)));
  alphabetB->set_text(std::to_string(FlxColor::blue(color)));
  alphabetHex->set_text(hexText());
  for (auto& letter : alphabetHex->letters->items)
    if (letter) letter->setColor(color);

  // A grey of the same brightness darkens the wheel to match what it can currently give.
  colorWheel->setColor(FlxColor::fromHSB(0, 0, FlxColor::brightness(color)));
  // Starts from the centre, where the marker stays for black.
  colorWheelSelector->setPosition(colorWheel->x + colorWheel->getWidth() / 2,
                                  colorWheel->y + colorWheel->getHeight() / 2);
  if (FlxColor::brightness(wheelColor) != 0) {
    // Hue 0 straight above the centre, growing clockwise; full saturation on the rim.
    const double h = FlxColor::hue(wheelColor) * M_PI / 180, s = FlxColor::saturation(wheelColor);
    // On the 360 pixel wheel, hue 90 at full saturation moves the marker 180 to the right and
    // leaves its height unchanged.
    colorWheelSelector->x += std::sin(h) * colorWheel->getWidth() / 2 * s;
    colorWheelSelector->y -= std::cos(h) * colorWheel->getHeight() / 2 * s;
  }
  // With the bar at 200 and 360 high, a brightness of 0.25 puts the marker at 200 + 360 * 0.75 =
  // 470.
  colorGradientSelector->y = colorGradient->y + colorGradient->getHeight() * (1 - FlxColor::brightness(color));
  // Passes on the selected part alone; changing several parts at once takes a setChannel() call
  // for each, as in resetColors().
  setChannel(curSelectedMode, color);
}

// The receptor's own view first (it may hold a copy of the lane palette), then the lane.
void NotesSubState::setChannel(int part, int color) {
  objects::StrumNote* note = myNotes->member(curSelectedNote);
  shaders::RGBPalette* palette = getShader();
  // Generic because the receptor's view and the palette are different types that share the same
  // three setters.
  auto set = [part, color](auto& target) {
    if (part == 0)
      target.set_r(color);
    else if (part == 1)
      target.set_g(color);
    else
      target.set_b(color);
  };
  if (note && note->rgbShader) set(*note->rgbShader);
  if (palette) set(*palette);
}

void NotesSubState::changeSelectionMode(int change) {
  curSelectedMode += change;
  // Wraps at both ends: one step left of part 0 is part 2, one step right of part 2 is part 0.
  if (curSelectedMode < 0) curSelectedMode = 2;
  if (curSelectedMode >= 3) curSelectedMode = 0;
  modeBG->visible = true;
  notesBG->visible = false;
  updateNotes();
  MenuKit::sound("scrollMenu");
}

void NotesSubState::changeSelectionNote(int change) {
  const int lanes = dataArray ? dataArray->length() : 0;
  curSelectedNote += change;
  // Wraps like the parts, but over however many lanes the set has.
  if (curSelectedNote < 0) curSelectedNote = lanes - 1;
  if (curSelectedNote >= lanes) curSelectedNote = 0;
  modeBG->visible = false;
  notesBG->visible = true;
  // The large note has to be moved to the new lane's palette before updateNotes(), or it would go
  // on showing the colours of the lane just left.
  if (shaders::RGBPalette* palette = getShader()) {
    bigNote->rgbShader->parent = runtime::Ref<shaders::RGBPalette>(palette);
    bigNote->shader = palette->shader;
  }
  updateNotes();
  MenuKit::sound("scrollMenu");
}

int NotesSubState::getShaderColor() const { return colourAt(dataArray.get(), curSelectedNote, curSelectedMode); }

// Changes the data only. Nothing on screen follows until updateColors() is called.
void NotesSubState::setShaderColor(int color) {
  if (runtime::ArrayBase* colours = laneOf(dataArray.get(), curSelectedNote))
    colours->setAt(curSelectedMode, Dynamic(color));
}

// Null when the palettes are not there or the lane lies outside their list; every caller checks
// for that.
shaders::RGBPalette* NotesSubState::getShader() const {
  auto& list = objects::Note::globalRgbShaders;
  return list && curSelectedNote >= 0 && curSelectedNote < list->length() ? list->items[curSelectedNote].get()
                                                                          : nullptr;
}

// hexTypeNum counts the digits left of the caret: 0 puts it at the first letter's left edge, 2 at
// the second letter's right edge.
void NotesSubState::centerHexTypeLine() {
  auto& letters = alphabetHex->letters->items;
  if (!letters.empty()) {
    if (hexTypeNum > 0 && hexTypeNum - 1 < static_cast<int>(letters.size())) {
      objects::AlphaCharacter& letter = *letters[hexTypeNum - 1];
      hexTypeLine->x = letter.x - letter.offset->x + letter.getWidth();
    } else {
      hexTypeLine->x = letters[0]->x - letters[0]->offset->x;
    }
  }
  hexTypeLine->x += hexTypeLine->getWidth();
  // Restarts the blinking, so the caret is visible right after it moves.
  hexTypeVisibleTimer = 0;
}

void NotesSubState::updateTip() {
  tipTxt->setText(std::string("Hold ") + (get_controls()->controllerMode ? "Left Shoulder Button" : "Shift") +
                  " + Press RELOAD to fully reset the selected Note.");
}

double NotesSubState::pointerX() const {
  return get_controls()->controllerMode ? controllerPointer->x : FlxG::mouse->worldX();
}

double NotesSubState::pointerY() const {
  return get_controls()->controllerMode ? controllerPointer->y : FlxG::mouse->worldY();
}

// Screen coordinates, unlike pointerX() and pointerY(), which give world coordinates.
runtime::Ref<flixel::math::FlxPoint> NotesSubState::pointerFlxPoint() const {
  if (get_controls()->controllerMode) return controllerPointer->getScreenPosition();
  return runtime::make<flixel::math::FlxPoint>(FlxG::mouse->getScreenX(), FlxG::mouse->getScreenY());
}

bool NotesSubState::pointerOverlaps(flixel::FlxBasic* object) const {
  if (!object) return false;
  if (get_controls()->controllerMode) return FlxG::overlap(controllerPointer.get(), object);
  return FlxG::mouse->overlaps(object);
}

void NotesSubState::update(double elapsed) {
  auto* controls = get_controls();
  // Handled first, with a return, so that a closing screen neither edits a colour nor runs its
  // base update.
  if (controls->BACK()) {
    FlxG::mouse->setVisible(false);
    MenuKit::sound("cancelMenu");
    close();
    return;
  }
  MusicBeatSubstate::update(elapsed);

  Frame frame;
  readDevice(frame, elapsed);
  // Read after readDevice(), which may just have changed the mode. On the keyboard accept is not a
  // click, so Enter stays free to end the typing.
  frame.accept = controls->controllerMode && controls->ACCEPT();
  if (FlxG::keys->justPressed(FlxKey::CONTROL)) switchSet();
  // Comes before the pointer steps: a key typed in the same frame as a click still lands in the
  // old place, and the click then ends the typing.
  keys(frame, elapsed);

  if (FlxG::mouse->justMoved()) frame.moved = true;
  frame.click = FlxG::mouse->left().justPressed() || frame.accept;
  buttons(frame);
  if (frame.click) clickAt();

  // clickAt() may have started a drag just now, in which case the first colour is picked on the
  // press itself. A reset waits until nothing is held and no digits are being typed.
  if (holdingOnObj) {
    drag(frame);
  } else if (controls->RESET() && hexTypeNum < 0) {
    resetColors();
  }
}

// Picks the input device and, with a gamepad, moves the drawn pointer. A button press turns
// controller mode on; a click or any movement of the mouse turns it off.
void NotesSubState::readDevice(Frame& frame, double elapsed) {
  auto* controls = get_controls();
  if (FlxG::gamepads->anyJustPressed(FlxGamepadInputID::ANY))
    controls->controllerMode = true;
  else if (FlxG::mouse->left().justPressed() || FlxG::mouse->justMoved())
    controls->controllerMode = false;

  const bool controller = controls->controllerMode;
  if (controller != _lastControllerMode) {
    FlxG::mouse->setVisible(!controller);
    controllerPointer->visible = controller;
    if (controller) {
      controllerPointer->setPosition(FlxG::mouse->worldX(), FlxG::mouse->worldY());
      // Tells keys() to skip this frame, so the press that woke the gamepad doesn't also change
      // the selection.
      frame.switched = true;
    }
    _lastControllerMode = controller;
    updateTip();
  }

  if (!controller || !(frame.switched || FlxG::gamepads->anyInput())) return;
  for (auto* pad : FlxG::gamepads->getActiveGamepads()) {
    // Takes the first pad whose stick is tilted. If none is, both values end up as 0 and the
    // pointer stays put.
    frame.stickX = pad->getXAxisRaw(FlxGamepadInputID::LEFT_ANALOG_STICK);
    frame.stickY = pad->getYAxisRaw(FlxGamepadInputID::LEFT_ANALOG_STICK);
    if (frame.stickX != 0 || frame.stickY != 0) {
      frame.moved = true;
      break;
    }
  }
  // Speed is per second, not per frame: full tilt for 0.1 seconds covers 100 pixels. The clamp
  // keeps the pointer on the screen.
  controllerPointer->x = std::clamp(controllerPointer->x + frame.stickX * 1000 * elapsed, 0.0, double(FlxG::width));
  controllerPointer->y = std::clamp(controllerPointer->y + frame.stickY * 1000 * elapsed, 0.0, double(FlxG::height));
}

// The rebuilt notes have neither a selection nor current colours until updateNotes() has run.
void NotesSubState::switchSet() {
  onPixel = !onPixel;
  spawnNotes();
  updateNotes(true);
  MenuKit::sound("scrollMenu", 0.6);
}

void NotesSubState::keys(Frame& frame, double elapsed) {
  auto* controls = get_controls();
  // While typing, left and right belong to the caret, so navigation is skipped altogether.
  if (hexTypeNum >= 0) {
    typeDigit(elapsed);
    return;
  }
  int step = 0;
  // A tilted stick is already moving the pointer and must not step through the selection as well.
  if (frame.stickX == 0 && !frame.switched) {
    if (controls->UI_LEFT_P())
      step = -1;
    else if (controls->UI_RIGHT_P())
      step = 1;
  }
  if (frame.stickY == 0 && !frame.switched && (controls->UI_UP_P() || controls->UI_DOWN_P())) {
    // There are just two rows, so up and down do the same thing.
    onModeColumn = !onModeColumn;
    modeBG->visible = onModeColumn;
    notesBG->visible = !onModeColumn;
  }
  if (step != 0) {
    if (onModeColumn)
      changeSelectionMode(step);
    else
      changeSelectionNote(step);
  }
  // Reached only when nothing is being typed; this also clears a caret left over from typing that
  // ended elsewhere.
  hexTypeLine->visible = false;
}

// Overwrites one digit at a time and never inserts: typing 3 at position 2 of FDA071 gives FD3071.
// The caret moves on by itself, and typing ends after the sixth digit.
void NotesSubState::typeDigit(double elapsed) {
  auto& keyboard = *FlxG::keys;
  const int key = keyboard.firstJustPressed();
  hexTypeVisibleTimer += elapsed;
  bool changed = false;
  if (keyboard.justPressed(FlxKey::LEFT)) {
    --hexTypeNum;
    changed = true;
  } else if (keyboard.justPressed(FlxKey::RIGHT)) {
    ++hexTypeNum;
    changed = true;
  } else if (key != FlxKey::NONE && allowedTypeKeys->exists(Dynamic(key))) {
    std::string digits = hexText();
    if (hexTypeNum < static_cast<int>(digits.size()))
      digits[hexTypeNum] = allowedTypeKeys->get(Dynamic(key)).toString()[0];
    // A text that doesn't parse leaves the colour as it was.
    if (auto color = FlxColor::fromString("#" + digits)) setShaderColor(*color);
    _storedColor = getShaderColor();
    updateColors();
    ++hexTypeNum;
    changed = true;
  } else if (keyboard.justPressed(FlxKey::ENTER)) {
    // Only ends the typing; keys() takes the caret away in the next frame.
    hexTypeNum = -1;
  }

  if (changed) {
    MenuKit::sound("scrollMenu", 0.6);
    // Stepping right from the last digit, index 5, leaves the field just as typing there does.
    if (hexTypeNum > 5) {
      hexTypeNum = -1;
      hexTypeLine->visible = false;
      return;
    }
    // Going left stops at the first digit instead of ending the typing, which a negative number
    // would mean.
    if (hexTypeNum < 0) hexTypeNum = 0;
    centerHexTypeLine();
    hexTypeLine->visible = true;
  }
  // Half a second shown, half a second hidden, shown first after every placement.
  hexTypeLine->visible = static_cast<int>(std::floor(hexTypeVisibleTimer * 2)) % 2 == 0;
}

// Brightens the button under the pointer and runs it on a click. Merely hovering over either one
// ends the typing of digits.
void NotesSubState::buttons(const Frame& frame) {
  // Both dim on any movement, and the one still under the pointer is lit again just below.
  if (frame.moved) {
    copyButton->setAlpha(0.6);
    pasteButton->setAlpha(0.6);
  }
  if (pointerOverlaps(copyButton.get())) {
    copyButton->setAlpha(1);
    if (frame.click) {
      lime::system::Clipboard::setText(hexText());
      MenuKit::sound("scrollMenu", 0.6);
      runtime::trace("copied: " + lime::system::Clipboard::getText());
    }
    hexTypeNum = -1;
  } else if (pointerOverlaps(pasteButton.get())) {
    pasteButton->setAlpha(1);
    if (frame.click) {
      std::string text(runtime::StringTools::trim(runtime::String(lime::system::Clipboard::getText())).view());
      // Has to come before the change to capitals, since afterwards "0x" would read "0X" and no
      // longer be found. Each pass shortens the text, so the loop ends.
      for (const std::string& cut : {std::string("#"), std::string("0x")})
        for (size_t at = text.find(cut); at != std::string::npos; at = text.find(cut)) text.erase(at, cut.size());
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
      const auto color = FlxColor::fromString("#" + text);
      // Exactly six digits are accepted: "#fda071" becomes FDA071 and is taken, while "0xFFFDA071"
      // leaves eight and gets the refusal sound.
      if (color && text.size() == 6) {
        setShaderColor(*color);
        MenuKit::sound("scrollMenu", 0.6);
        _storedColor = getShaderColor();
        updateColors();
      } else {
        MenuKit::sound("cancelMenu", 0.6);
      }
    }
    hexTypeNum = -1;
  }
}

void NotesSubState::clickAt() {
  // Any click ends the typing; only the branch for the hex field starts it again.
  hexTypeNum = -1;
  if (pointerOverlaps(modeNotes.get())) {
    modeNotes->forEachAliveOf([this](flixel::FlxSprite* part) {
      // The first test was against the whole group, which also covers the gaps, so each button is
      // tested on its own. The one already selected is left alone.
      if (curSelectedMode == part->ID || !pointerOverlaps(part)) return;
      modeBG->visible = notesBG->visible = false;
      curSelectedMode = part->ID;
      // The arrow keys carry on from the row that was clicked.
      onModeColumn = true;
      updateNotes();
      MenuKit::sound("scrollMenu", 0.6);
    });
  } else if (pointerOverlaps(myNotes.get())) {
    myNotes->forEachAliveOf([this](objects::StrumNote* note) {
      if (curSelectedNote == note->ID || !pointerOverlaps(note)) return;
      modeBG->visible = notesBG->visible = false;
      curSelectedNote = note->ID;
      onModeColumn = false;
      if (shaders::RGBPalette* palette = getShader()) {
        bigNote->rgbShader->parent = runtime::Ref<shaders::RGBPalette>(palette);
        bigNote->shader = palette->shader;
      }
      updateNotes();
      MenuKit::sound("scrollMenu", 0.6);
    });
  } else if (pointerOverlaps(colorWheel.get())) {
    // The colour at the start of the drag is the base for drag(): the wheel keeps its brightness,
    // the bar its hue and saturation.
    _storedColor = getShaderColor();
    holdingOnObj = colorWheel;
  } else if (pointerOverlaps(colorGradient.get())) {
    _storedColor = getShaderColor();
    holdingOnObj = colorGradient;
  } else if (pointerOverlaps(colorPalette.get())) {
    openfl::display::BitmapData* pixels = colorPalette->getPixels();
    // With swatches 20 pixels wide, a click 45 pixels from the left edge falls in column 2.
    const int column = static_cast<int>((pointerX() - colorPalette->x) / colorPalette->scale->x);
    const int row = static_cast<int>((pointerY() - colorPalette->y) / colorPalette->scale->y);
    setShaderColor(pixels ? static_cast<int>(pixels->getPixel32(column, row)) : 0);
    MenuKit::sound("scrollMenu", 0.6);
    updateColors();
  } else if (pointerOverlaps(skinNote.get())) {
    switchSet();
  } else if (pointerY() >= hexTypeLine->y && pointerY() < hexTypeLine->y + hexTypeLine->getHeight() &&
             std::abs(pointerX() - 1000) <= 84) {
    // The caret goes before the first digit whose right edge lies right of the pointer.
    hexTypeNum = 0;
    for (auto& letter : alphabetHex->letters->items) {
      if (letter->x - letter->offset->x + letter->getWidth() > pointerX()) break;
      ++hexTypeNum;
    }
    // A click to the right of the last digit selects that digit, as there is no seventh to type.
    if (hexTypeNum > 5) hexTypeNum = 5;
    hexTypeLine->visible = true;
    centerHexTypeLine();
  } else {
    // The click hit nothing that can be dragged.
    holdingOnObj.reset();
  }
}

// Follows the held picker until the button is released. Returns false in the frame that ends the
// drag and true otherwise.
bool NotesSubState::drag(const Frame& frame) {
  auto* controls = get_controls();
  if (FlxG::mouse->left().justReleased() || (controls->controllerMode && controls->justReleased("accept"))) {
    holdingOnObj.reset();
    // The result becomes the new base colour, and the marker goes back to following the real one.
    _storedColor = getShaderColor();
    updateColors();
    MenuKit::sound("scrollMenu", 0.6);
    return false;
  }
  // A pointer at rest changes nothing; the click is let through so that the press itself picks a
  // colour.
  if (!frame.moved && !frame.click) return true;
  if (holdingOnObj == colorGradient) {
    // The clamp lets the pointer leave the bar during a drag. At y 290, with the bar at 200 and
    // 360 high, the fraction is 0.25 and the brightness 0.75.
    const double fraction = std::clamp((pointerY() - colorGradient->y) / colorGradient->getHeight(), 0.0, 1.0);
    const double b = 1 - fraction;
    // A black colour has no hue to keep: the bar gives greys.
    const int color = FlxColor::brightness(_storedColor) == 0
                          ? FlxColor::fromRGBFloat(b, b, b)
                          : FlxColor::fromHSB(FlxColor::hue(_storedColor), FlxColor::saturation(_storedColor), b);
    setShaderColor(color);
    // The stored colour keeps the wheel's marker in place even when the bar is pulled down to
    // black.
    updateColors(_storedColor);
  } else if (holdingOnObj == colorWheel) {
    const double cx = colorWheel->x + colorWheel->getWidth() / 2, cy = colorWheel->y + colorWheel->getHeight() / 2;
    auto p = pointerFlxPoint();
    // The angle is measured from the pointer towards the centre: straight above gives 90 and
    // directly right gives 180. Taking off 90 below turns these into hues 0 and 90, matching the
    // marker in updateColors().
    const int d = static_cast<int>(std::atan2(cy - p->y, cx - p->x) * (180 / M_PI));
    const int hue = flixel::math::FlxMath::wrap(flixel::math::FlxMath::wrap(d, 0, 360) - 90, 0, 360);
    // Distance over the radius: 90 pixels out on the 360 pixel wheel gives 0.5, and anything past
    // the rim counts as 1.
    const double s = std::clamp(std::hypot(p->x - cx, p->y - cy) / colorWheel->getWidth() * 2, 0.0, 1.0);
    int color;
    if (s != 0) {
      // Only hue and saturation come from the wheel; starting from black, every pick therefore
      // stays black.
      color = FlxColor::fromHSB(hue, s, FlxColor::brightness(_storedColor));
    } else {
      // The exact centre has no hue, so the result is the grey whose level is the stored colour's
      // strongest channel.
      const int top =
          std::max({FlxColor::red(_storedColor), FlxColor::green(_storedColor), FlxColor::blue(_storedColor)});
      color = FlxColor::fromRGB(top, top, top);
    }
    setShaderColor(color);
    updateColors();
  }
  return true;
}

// Puts back the default of the set being edited: the selected part alone, or the whole lane with
// Shift or the left shoulder button.
void NotesSubState::resetColors() {
  const auto& defaults = *backend::ClientPrefs::defaultData;
  const runtime::ArrayBase* set = (onPixel ? defaults.arrowRGBPixel : defaults.arrowRGB).get();
  if (shiftOrShoulder()) {
    // The whole lane goes back.
    for (int part = 0; part < 3; ++part) {
      const int c = colourAt(set, curSelectedNote, part);
      // Each part is sent to the shaders here because the updateColors() call at the end passes on
      // only the selected one.
      setChannel(part, c);
      if (runtime::ArrayBase* colours = laneOf(dataArray.get(), curSelectedNote)) colours->setAt(part, Dynamic(c));
    }
  }
  setShaderColor(colourAt(set, curSelectedNote, curSelectedMode));
  MenuKit::sound("cancelMenu", 0.6);
  updateColors();
}

}  // namespace options

// Exposes the screen's fields and methods by name. The input steps that work on a Frame are not
// listed and can be reached only through update().
VORTA_REGISTER(options::NotesSubState, "options.NotesSubState", backend::MusicBeatSubstate) {
  using options::NotesSubState;
  b.ctor<>()
      .field("onModeColumn", &NotesSubState::onModeColumn)
      .field("curSelectedMode", &NotesSubState::curSelectedMode)
      .field("curSelectedNote", &NotesSubState::curSelectedNote)
      .field("onPixel", &NotesSubState::onPixel)
      .field("dataArray", &NotesSubState::dataArray)
      .field("hexTypeLine", &NotesSubState::hexTypeLine)
      .field("hexTypeNum", &NotesSubState::hexTypeNum)
      .field("hexTypeVisibleTimer", &NotesSubState::hexTypeVisibleTimer)
      .field("copyButton", &NotesSubState::copyButton)
      .field("pasteButton", &NotesSubState::pasteButton)
      .field("colorGradient", &NotesSubState::colorGradient)
      .field("colorGradientSelector", &NotesSubState::colorGradientSelector)
      .field("colorPalette", &NotesSubState::colorPalette)
      .field("colorWheel", &NotesSubState::colorWheel)
      .field("colorWheelSelector", &NotesSubState::colorWheelSelector)
      .field("alphabetR", &NotesSubState::alphabetR)
      .field("alphabetG", &NotesSubState::alphabetG)
      .field("alphabetB", &NotesSubState::alphabetB)
      .field("alphabetHex", &NotesSubState::alphabetHex)
      .field("modeBG", &NotesSubState::modeBG)
      .field("notesBG", &NotesSubState::notesBG)
      .field("controllerPointer", &NotesSubState::controllerPointer)
      .field("_lastControllerMode", &NotesSubState::_lastControllerMode)
      .field("tipTxt", &NotesSubState::tipTxt)
      .field("_storedColor", &NotesSubState::_storedColor)
      .field("changingNote", &NotesSubState::changingNote)
      .field("holdingOnObj", &NotesSubState::holdingOnObj)
      .field("allowedTypeKeys", &NotesSubState::allowedTypeKeys)
      .field("skinNote", &NotesSubState::skinNote)
      .field("modeNotes", &NotesSubState::modeNotes)
      .field("myNotes", &NotesSubState::myNotes)
      .field("bigNote", &NotesSubState::bigNote)
      .method("update", [](NotesSubState& s, double elapsed) { s.update(elapsed); })
      .method("spawnNotes", &NotesSubState::spawnNotes)
      .method("updateNotes", [](NotesSubState& s, bool instant) { s.updateNotes(instant); })
      .method("updateColors",
              [](NotesSubState& s, const runtime::Dynamic& specific) {
                // Null stands for a call without a colour; turning it into 0 would instead put the
                // wheel's marker at the centre, as for black.
                s.updateColors(specific.isNull() ? std::optional<int>() : std::optional<int>(specific.toInt()));
              })
      .method("changeSelectionMode", [](NotesSubState& s, int change) { s.changeSelectionMode(change); })
      .method("changeSelectionNote", [](NotesSubState& s, int change) { s.changeSelectionNote(change); })
      .method("getShaderColor", &NotesSubState::getShaderColor)
      .method("setShaderColor", &NotesSubState::setShaderColor)
      .method("getShader", [](NotesSubState& s) { return runtime::Ref<shaders::RGBPalette>(s.getShader()); })
      .method("makeColorAlphabet", [](NotesSubState& s, double x, double y) { return s.makeColorAlphabet(x, y); })
      .method("centerHexTypeLine", &NotesSubState::centerHexTypeLine)
      .method("updateTip", &NotesSubState::updateTip)
      .method("pointerX", &NotesSubState::pointerX)
      .method("pointerY", &NotesSubState::pointerY)
      .method("pointerFlxPoint", &NotesSubState::pointerFlxPoint)
      .method("pointerOverlaps", [](NotesSubState& s, flixel::FlxBasic* o) { return s.pointerOverlaps(o); });
}
