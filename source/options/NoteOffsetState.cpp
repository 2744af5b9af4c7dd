/*
 * Runs a two-mode calibration loop over the live settings in ClientPrefs. Each frame update()
 * settles which input device is in use, then hands over to comboKeys() and comboPointer() for
 * placement, or to delayKeys() for the audio delay. Placement writes through setOffset() and shows
 * the result through repositionCombo(); the delay is kept as a fraction in barPercent, and
 * updateNoteDelay() rounds it into the setting. Two stage listeners run outside the frame loop and
 * leave only time stamps, which delayKeys() consumes. create() has to build the cameras before any
 * HUD object, and destroy() takes the listeners off again.
 */
#include "options/NoteOffsetState.h"

#include <algorithm>
#include <cmath>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CustomFadeTransition.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/shapes/FlxShapeCircle.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "lime/app/Backend.h"
#include "openfl/Lib.h"
#include "openfl/display/Stage.h"
#include "openfl/events/KeyboardEvent.h"
#include "options/OptionsState.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "states/MenuKit.h"
#include "states/stages/StageWeek1.h"

namespace options {

using flixel::FlxG;
using flixel::input::gamepad::FlxGamepadInputID;
using flixel::input::keyboard::FlxKey;
using runtime::Dynamic;
using states::MenuKit;

namespace {

constexpr int kWhite = static_cast<int>(0xFFFFFFFF);

// The character goes through unsigned char because std::toupper is undefined for negative values,
// which a plain char can hold.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A one-field tween kept by the caller and cleared when it completes.
runtime::Ref<flixel::tweens::FlxTween> tweenField(runtime::Object* target, const char* field, double value,
                                                  double duration, flixel::tweens::EaseFunction ease,
                                                  runtime::Ref<flixel::tweens::FlxTween>* keep) {
  // Two tweens on one field would overwrite each other every frame, so the one still running is
  // stopped first.
  if (*keep) (*keep)->cancel();
  auto values = runtime::make<runtime::Anon>();
  values->setField(field, Dynamic(value));
  flixel::tweens::TweenOptions options;
  options.ease = ease;
  // The callback holds the address of the caller's slot, not a copy, so the slot has to outlive
  // the tween. Both slots in use are members of the screen, and leave() cancels their tweens.
  options.onComplete = MenuKit::callback([keep] { keep->reset(); });
  return runtime::Ref<flixel::tweens::FlxTween>(
      flixel::tweens::FlxTween::tween(target, Dynamic(values), duration, options).get());
}

}  // namespace

// Needs camHUD to exist. The text is returned without being added, so the caller decides where it
// falls in the draw order.
runtime::Ref<flixel::text::FlxText> NoteOffsetState::hudText(double x, double y, double width, int size,
                                                             const std::string& align, bool border) {
  auto text = runtime::make<flixel::text::FlxText>(x, y, width, "", size);
  text->setFormat(backend::Paths::font("vcr.ttf"), size, kWhite, align,
                  border ? flixel::text::FlxTextBorderStyle::OUTLINE : flixel::text::FlxTextBorderStyle::NONE,
                  0xFF000000);
  if (border) text->setBorderSize(2);
  // A scroll factor of zero pins the text to the screen whatever the camera's scroll.
  text->scrollFactor->set(0, 0);
  text->setCamera(camHUD.get());
  return text;
}

void NoteOffsetState::create() {
  camGame = runtime::make<flixel::FlxCamera>();
  camHUD = runtime::make<flixel::FlxCamera>();
  camOther = runtime::make<flixel::FlxCamera>();
  // Colour 0 has no alpha: the upper two cameras stay see-through and the game camera shows
  // beneath them.
  camHUD->bgColor = 0;
  camOther->bgColor = 0;
  FlxG::cameras().reset(camGame.get());
  FlxG::cameras().add(camHUD.get(), false);
  FlxG::cameras().add(camOther.get(), false);
  // From here on an object without a camera of its own draws on camGame, which is why every HUD
  // object below is given camHUD explicitly.
  FlxG::cameras().setDefaultDrawTarget(camGame.get(), true);
  // camOther was added last and so draws on top, which lets the fade cover the HUD as well.
  backend::CustomFadeTransition::nextCamera = camOther;
  FlxG::camera()->scroll->set(120, 130);

  persistentUpdate = true;
  FlxG::sound->pause();

  // The stage adds its props to this screen and keeps itself in the screen's stage list.
  backend::Paths::setCurrentLevel(stageDirectory);
  // Made ahead of the characters: whatever it adds now lies behind them, since members draw in the
  // order they were added.
  backend::BaseStage::make<states::stages::StageWeek1>();

  // The character's own position array is a correction added to the spot given in the constructor.
  // Without an array the character stays at that spot.
  auto placed = [](objects::Character& c) {
    auto* position = c.positionArray.as<runtime::ArrayBase>();
    if (position) {
      c.x += position->at(0).toFloat();
      c.y += position->at(1).toFloat();
    }
  };
  gf = runtime::make<objects::Character>(400, 130, "gf");
  placed(*gf);
  // Slightly slower than the camera, for depth: of the 120 pixels of horizontal scroll she shifts
  // by 114.
  gf->scrollFactor->set(0.95, 0.95);
  boyfriend = runtime::make<objects::Character>(770, 100, "bf", true);
  placed(*boyfriend);
  add(gf.get());
  add(boyfriend.get());

  // Never added to the screen. Only its x is read, by repositionCombo(), as the anchor for the
  // picture and the digits; on a 1280 pixel wide screen that is 448.
  coolText = runtime::make<flixel::text::FlxText>(0, 0, 0, "", 32);
  coolText->screenCenter();
  coolText->x = FlxG::width * 0.35;

  rating = MenuKit::picture("sick");
  rating->setCamera(camHUD.get());
  rating->setGraphicSize(static_cast<int>(rating->getWidth() * 0.7));
  // setGraphicSize() changes the scale alone. The hitbox must follow, because centring and the
  // drag test in comboPointer() both work from it.
  rating->updateHitbox();
  add(rating.get());

  comboNums = runtime::make<flixel::group::FlxSpriteGroup>();
  comboNums->setCamera(camHUD.get());
  add(comboNums.get());
  for (int k = 0; k < 3; ++k) {
    // Any digits will do, as only their place is being set; they are 43 pixels apart inside the
    // group.
    const int digit = FlxG::random->intRange(0, 9);
    auto number = MenuKit::picture("num" + std::to_string(digit), 43 * k, 0);
    number->setCamera(camHUD.get());
    number->setGraphicSize(static_cast<int>(number->getWidth() * 0.5));
    number->updateHitbox();
    comboNums->add(number.get());
  }

  dumbTexts = runtime::make<flixel::group::FlxTypedGroup<flixel::text::FlxText>>();
  dumbTexts->setCamera(camHUD.get());
  add(dumbTexts.get());
  // The texts come first: repositionCombo() ends in reloadTexts(), which fills them in.
  createTexts();
  repositionCombo();

  // On the game camera, so it follows the camera pulse.
  beatText = runtime::make<objects::Alphabet>(0, 0, "Beat Hit!", true);
  beatText->setScale(0.6, 0.6);
  beatText->x += 260;
  beatText->setAlpha(0);
  beatText->acceleration->y = 250;
  beatText->visible = false;
  add(beatText.get());

  timeTxt = hudText(0, 600, FlxG::width, 32, "center", true);
  timeTxt->visible = false;

  // Loaded before the bar is made, because the bar takes its value from barPercent. The call below
  // writes the same whole number back and fills the label.
  barPercent = backend::ClientPrefs::data->noteOffset;
  updateNoteDelay();

  // The bar's callback reads barPercent live through this plain pointer, so it is valid only as
  // long as the screen that holds the bar.
  NoteOffsetState* self = this;
  timeBar = runtime::make<objects::HealthBar>(
      0, timeTxt->y + timeTxt->getHeight() / 3, "healthBar",
      runtime::makeFunction([self](runtime::Args) { return Dynamic(self->barPercent); }, 0), delayMin, delayMax);
  timeBar->scrollFactor->set(0, 0);
  timeBar->screenCenter(0x01);
  timeBar->visible = false;
  timeBar->setCamera(camHUD.get());
  if (timeBar->leftBar) timeBar->leftBar->setColor(static_cast<int>(0xFF00FF00));
  add(timeBar.get());
  // After the bar, so the label is drawn over it.
  add(timeTxt.get());

  auto strip = MenuKit::solid(0, 0, FlxG::width, 40, static_cast<int>(0xFF000000));
  strip->scrollFactor->set(0, 0);
  strip->setAlpha(0.6);
  strip->setCamera(camHUD.get());
  add(strip.get());

  changeModeText = hudText(0, 4, FlxG::width, 32, "center", false);
  add(changeModeText.get());

  controllerPointer =
      runtime::make<flixel::addons::display::shapes::FlxShapeCircle>(0, 0, 20, 0, static_cast<int>(0xFF000000), kWhite);
  // Shifts the drawing by the radius, so that x and y name the circle's centre, the point the
  // player aims with.
  controllerPointer->offset->set(20, 20);
  controllerPointer->screenCenter();
  controllerPointer->setAlpha(0.6);
  controllerPointer->setCamera(camHUD.get());
  add(controllerPointer.get());

  updateMode();
  // Starts out as true on purpose or not, the effect is that with controller mode off the first
  // update() sees a change and runs updateMode() once more.
  _lastControllerMode = true;

  // Both listeners capture this and are kept in members so that destroy() can remove exactly these
  // two.
  keyDownListener_ =
      openfl::Lib::stage()->listen(openfl::events::KeyboardEvent::KEY_DOWN, [this](openfl::events::Event& e) {
        auto& key = static_cast<openfl::events::KeyboardEvent&>(e);
        // Only the first press of a hold is stamped: key repeats and a second bound key find
        // heldSince_ already set. A time of 0 is refused because 0 means that no stamp was taken.
        if (!onComboMenu && heldSince_ == 0 && key.timestamp > 0 && isDelayKey(key.keyCode)) heldSince_ = key.timestamp;
      });
  keyUpListener_ =
      openfl::Lib::stage()->listen(openfl::events::KeyboardEvent::KEY_UP, [this](openfl::events::Event& e) {
        auto& key = static_cast<openfl::events::KeyboardEvent&>(e);
        // The latest release wins; delayKeys() reads it in the frame that sees the key go up.
        if (!onComboMenu && isDelayKey(key.keyCode)) releasedAt_ = key.timestamp;
      });

  // One beat lasts 60000 / 128 = 468.75 ms, so the cue on every fourth beat comes 1.875 seconds
  // apart.
  backend::Conductor::set_bpm(128);
  FlxG::sound->playMusic(backend::Paths::music("offsetSong"), 1, true);
  MusicBeatState::create();
}

// Entries 0 and 1 are the rating's x and y, entries 2 and 3 those of the digits. With no list at
// all every offset reads 0.
int NoteOffsetState::offset(int index) const {
  auto& list = backend::ClientPrefs::data->comboOffset;
  return list ? list->at(index).toInt() : 0;
}

void NoteOffsetState::setOffset(int index, int value) {
  auto& list = backend::ClientPrefs::data->comboOffset;
  if (!list) return;
  // Fills the gap before the entry: with one entry present and index 3 asked for, 1 and 2 become 0
  // before 3 is written.
  for (int i = list->length(); i < index; ++i) list->setAt(i, Dynamic(0));
  list->setAt(index, Dynamic(value));
}

// Makes the four lines empty, as two pairs of heading and value. The extra 24 pixels part the
// pairs, giving y values of 48, 78, 132 and 162.
void NoteOffsetState::createTexts() {
  for (int i = 0; i < 4; ++i) {
    auto text = hudText(10, 48 + 30 * i, 0, 24, "left", true);
    dumbTexts->add(text.get());
    if (i > 1) text->y += 24;
  }
}

void NoteOffsetState::reloadTexts() {
  // In the order createTexts() made the members, since the loop pairs them by index.
  const std::string lines[] = {
      "Rating Offset:", "[" + std::to_string(offset(0)) + ", " + std::to_string(offset(1)) + "]",
      "Numbers Offset:", "[" + std::to_string(offset(2)) + ", " + std::to_string(offset(3)) + "]"};
  for (int i = 0; i < 4; ++i)
    if (auto* text = dumbTexts->member(i)) text->setText(lines[i]);
}

// Works from the screen's centre every time rather than from the current place, so repeated calls
// never add an offset twice.
void NoteOffsetState::repositionCombo() {
  // x to the right and y upwards, as the play state places them after a hit.
  const double anchor = coolText->x;
  rating->screenCenter();
  // With the anchor at 448 and an offset of 0 this gives 408; an offset of 11 gives 419.
  rating->x = anchor - 40 + offset(0);
  // Screen y grows downwards, so a positive offset is subtracted: an offset of 1 lifts the picture
  // by one pixel.
  rating->y -= 60 + offset(1);
  comboNums->screenCenter();
  comboNums->x = anchor - 90 + offset(2);
  // The digits rest 80 pixels below the centre; an offset of 4 leaves 76.
  comboNums->y += 80 - offset(3);
  reloadTexts();
}

// The one place where barPercent reaches the setting, so each change to it has to be followed by
// this call. Halves round up: 74.45 is stored as 74 and -0.5 as 0.
void NoteOffsetState::updateNoteDelay() {
  backend::ClientPrefs::data->noteOffset = static_cast<int>(std::floor(barPercent + 0.5));
  timeTxt->setText("Current offset: " + std::to_string(static_cast<long>(std::floor(barPercent))) + " ms");
}

// Derives everything shown from onComboMenu and the controller flag, and must run after either
// changes. The mouse cursor and the drawn pointer exclude each other, and in delay mode neither is
// shown.
void NoteOffsetState::updateMode() {
  const bool controller = get_controls()->controllerMode;
  rating->visible = comboNums->visible = dumbTexts->visible = onComboMenu;
  timeBar->visible = timeTxt->visible = beatText->visible = !onComboMenu;
  FlxG::mouse->setVisible(onComboMenu && !controller);
  controllerPointer->visible = onComboMenu && controller;
  const std::string mode = onComboMenu ? "Combo Offset" : "Note/Beat Delay";
  const std::string how = controller ? "(Press Start to Switch)" : "(Press Accept to Switch)";
  changeModeText->setText("< " + upper(mode) + " " + upper(how) + " >");
}

void NoteOffsetState::beatHit() {
  MusicBeatState::beatHit();
  // Keeps a beat reported twice from restarting the dance and the cue.
  if (lastBeatHit == curBeat) return;
  if (curBeat % 2 == 0) {
    boyfriend->dance();
    gf->dance();
  }
  // The remainder keeps the sign: no cue on negative beats.
  if (curBeat % 4 == 2) {
    // Jumps in and eases back to 1 over a second, which is done well before the next cue.
    FlxG::camera()->setZoom(1.15);
    // The slot is passed in and then assigned: the call cancels the old tween through it, and the
    // new tween is stored afterwards.
    zoomTween = tweenField(FlxG::camera(), "zoom", 1, 1, flixel::tweens::FlxEase::circOut, &zoomTween);
    beatText->setAlpha(1);
    beatText->y = 320;
    // Against the acceleration of 250 set in create() the text rises for 0.6 seconds, about 45
    // pixels, then sinks while it fades. Place and speed are both set anew for each cue because
    // the motion goes on after the fade.
    beatText->velocity->y = -150;
    beatTween = tweenField(beatText.get(), "alpha", 0, 1, flixel::tweens::FlxEase::sineIn, &beatTween);
  }
  lastBeatHit = curBeat;
}

// Asks for HUD coordinates because the picture and the digits live on that camera; the game camera
// is scrolled and zooms on the cues.
std::pair<double, double> NoteOffsetState::pointerOnHud() const {
  if (get_controls()->controllerMode) {
    auto p = controllerPointer->getScreenPosition(nullptr, camHUD.get());
    return {p->x, p->y};
  }
  return {FlxG::mouse->worldX(camHUD.get()), FlxG::mouse->worldY(camHUD.get())};
}

void NoteOffsetState::update(double elapsed) {
  auto* controls = get_controls();
  const bool fast = FlxG::keys->pressed(FlxKey::SHIFT) || FlxG::gamepads->anyPressed(FlxGamepadInputID::LEFT_SHOULDER);
  // In delay mode the step scales only the speed of a hold, to 300 ms a second with the fast key;
  // a single press still moves the delay by 1.
  const int step = fast ? (onComboMenu ? 10 : 3) : 1;

  // The gamepad wins if both act in one frame. Keyboard input leaves the mode as it is.
  if (FlxG::gamepads->anyJustPressed(FlxGamepadInputID::ANY))
    controls->controllerMode = true;
  else if (FlxG::mouse->left().justPressed())
    controls->controllerMode = false;
  if (controls->controllerMode != _lastControllerMode) {
    if (controls->controllerMode) {
      // The drawn pointer takes over where the mouse was, so it doesn't jump.
      controllerPointer->setPosition(FlxG::mouse->worldX(camHUD.get()), FlxG::mouse->worldY(camHUD.get()));
    }
    updateMode();
    _lastControllerMode = controls->controllerMode;
  }

  if (onComboMenu) {
    comboKeys(step);
    bool stickMoved = false;
    comboPointer(elapsed, stickMoved);
    if (controls->RESET()) {
      auto& list = backend::ClientPrefs::data->comboOffset;
      // Zeroes each entry in place and keeps the list's length; a missing list is skipped.
      for (int i = 0; list && i < list->length(); ++i) list->setAt(i, Dynamic(0));
      repositionCombo();
    }
  } else {
    delayKeys(elapsed, step);
  }

  const bool controller = controls->controllerMode;
  // With a gamepad Start does the switching, because accept is the button that grabs in
  // comboPointer().
  if ((!controller && controls->ACCEPT()) || (controller && FlxG::gamepads->anyJustPressed(FlxGamepadInputID::START))) {
    onComboMenu = !onComboMenu;
    updateMode();
  }

  if (controls->BACK()) {
    leave();
    // Nothing more may run this frame: leave() has already asked for the next screen and changed
    // the music.
    return;
  }
  // Set before the base update, so that whatever it derives from the song position uses this
  // frame's time.
  if (FlxG::sound->music) backend::Conductor::songPosition = FlxG::sound->music->getTime();
  MusicBeatState::update(elapsed);
}

void NoteOffsetState::comboKeys(int step) {
  auto& keys = *FlxG::keys;
  // Skips the repositioning in frames without a fresh press.
  if (keys.firstJustPressed() == FlxKey::NONE && !FlxG::gamepads->anyJustPressed(FlxGamepadInputID::ANY)) return;
  const bool controller = get_controls()->controllerMode;
  // Fixed keys, not the rebindable actions.
  struct Slot {
    int key, button, index, sign;
  };
  // Each row ties a key and a button to an offset entry and a direction. Up is +1 because the
  // vertical offsets grow upwards.
  static const Slot slots[] = {
      {FlxKey::LEFT, FlxGamepadInputID::DPAD_LEFT, 0, -1},
      {FlxKey::RIGHT, FlxGamepadInputID::DPAD_RIGHT, 0, 1},
      {FlxKey::UP, FlxGamepadInputID::DPAD_UP, 1, 1},
      {FlxKey::DOWN, FlxGamepadInputID::DPAD_DOWN, 1, -1},
      {FlxKey::A, FlxGamepadInputID::RIGHT_STICK_DIGITAL_LEFT, 2, -1},
      {FlxKey::D, FlxGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT, 2, 1},
      {FlxKey::W, FlxGamepadInputID::RIGHT_STICK_DIGITAL_UP, 3, 1},
      {FlxKey::S, FlxGamepadInputID::RIGHT_STICK_DIGITAL_DOWN, 3, -1},
  };
  for (const Slot& slot : slots) {
    // Only the device in use is asked, so one slot can't count twice in a frame.
    const bool hit = controller ? FlxG::gamepads->anyJustPressed(slot.button) : keys.justPressed(slot.key);
    // From an offset of 1, the right arrow with Shift gives 1 + 1 * 10 = 11. The result has no
    // upper or lower limit.
    if (hit) setOffset(slot.index, offset(slot.index) + slot.sign * step);
  }
  repositionCombo();
}

void NoteOffsetState::comboPointer(double elapsed, bool& stickMoved) {
  auto* controls = get_controls();
  const bool controller = controls->controllerMode;
  bool grab = false, release = false;
  if (controller) {
    for (auto* pad : FlxG::gamepads->getActiveGamepads()) {
      const double ax = pad->getXAxis(FlxGamepadInputID::LEFT_ANALOG_STICK);
      const double ay = pad->getYAxis(FlxGamepadInputID::LEFT_ANALOG_STICK);
      if (ax == 0 && ay == 0) continue;
      stickMoved = true;
      // Full tilt crosses 1000 pixels a second, about 17 in a frame at 60 frames a second. The
      // first pad with a tilted stick moves the pointer and the rest are passed over.
      controllerPointer->x = std::clamp(controllerPointer->x + ax * 1000 * elapsed, 0.0, double(FlxG::width));
      controllerPointer->y = std::clamp(controllerPointer->y + ay * 1000 * elapsed, 0.0, double(FlxG::height));
      break;
    }
    // Start is left out even if it is bound to accept as well: it switches the mode and must not
    // grab too.
    grab = controls->ACCEPT() && !FlxG::gamepads->anyJustPressed(FlxGamepadInputID::START);
    release = controls->justReleased("accept") && !FlxG::gamepads->anyJustReleased(FlxGamepadInputID::START);
  }

  if (FlxG::mouse->left().justPressed() || grab) {
    // Cleared first, so that a press outside both boxes holds nothing.
    holdingObjectType.reset();
    const auto [px, py] = pointerOnHud();
    startMousePos->set(px, py);
    // The names are captured with initialisers because C++17 lambdas can't capture structured
    // bindings directly. The edges count as inside.
    auto inside = [px = px, py = py](flixel::FlxObject& box) {
      return px - box.x >= 0 && px - box.x <= box.getWidth() && py - box.y >= 0 && py - box.y <= box.getHeight();
    };
    // Where the two overlap the digits win.
    if (inside(*comboNums)) {
      holdingObjectType = true;
      startComboOffset->set(offset(2), offset(3));
    } else if (inside(*rating)) {
      holdingObjectType = false;
      // The offset at the press is kept beside the pointer's place, so the drag works from the
      // distance travelled and the object doesn't jump to the pointer.
      startComboOffset->set(offset(0), offset(1));
    }
  }
  if (FlxG::mouse->left().justReleased() || release) {
    holdingObjectType.reset();
  } else if (holdingObjectType && (FlxG::mouse->justMoved() || stickMoved)) {
    const auto [px, py] = pointerOnHud();
    const int base = *holdingObjectType ? 2 : 0;
    // Travel plus starting offset, rounded: starting at 3 and moving 10 to the right gives 13.
    setOffset(base, static_cast<int>(std::floor((px - startMousePos->x) + startComboOffset->x + 0.5)));
    // The sign is turned because screen y grows downwards: starting at 4 and moving 5 down gives
    // -floor(5 - 4 + 0.5) = -1.
    setOffset(base + 1, -static_cast<int>(std::floor((py - startMousePos->y) - startComboOffset->y + 0.5)));
    repositionCombo();
  }
}

void NoteOffsetState::delayKeys(double elapsed, int step) {
  auto* controls = get_controls();
  const int current = backend::ClientPrefs::data->noteOffset;
  if (controls->UI_LEFT_P()) {
    // Steps from the rounded setting, not from barPercent, so a press after a hold lands on a
    // whole number: 12.4 goes to 11, not 11.4.
    barPercent = std::clamp(current - 1, delayMin, delayMax);
    updateNoteDelay();
  } else if (controls->UI_RIGHT_P()) {
    barPercent = std::clamp(current + 1, delayMin, delayMax);
    updateNoteDelay();
  }
  double direction = 1;
  if (controls->UI_LEFT() || controls->UI_RIGHT()) {
    holdTime += elapsed;
    if (controls->UI_LEFT()) direction = -1;
    // Remembered for the release frame, in which neither key reads as held and direction would
    // fall back to 1.
    holdDirection_ = direction;
  }
  const bool stamped = heldSince_ > 0;
  // A stamped hold is topped up to its exact length here. A tap shorter than half a second adds
  // nothing beyond its single step.
  if (controls->UI_LEFT_R() || controls->UI_RIGHT_R()) {
    // The release's own time finishes a stamped hold.
    if (stamped && releasedAt_ > heldSince_) addHeld(releasedAt_ - heldSince_, holdDirection_, step);
    holdTime = 0;
    holdAdded_ = 0;
    // Clearing heldSince_ lets the next press be stamped again.
    heldSince_ = releasedAt_ = 0;
  } else if (holdTime > 0.5) {
    if (stamped) {
      // Passes the whole hold so far each frame; addHeld() works out what is new.
      addHeld(lime::app::Backend::instance().now() - heldSince_, direction, step);
    } else {
      // A gamepad's presses carry no stamp: the frame's time it is.
      barPercent = std::clamp(barPercent + 100 * step * elapsed * direction, double(delayMin), double(delayMax));
      updateNoteDelay();
    }
  }
  if (controls->RESET()) {
    // A key still down has to be held for another half second before the delay runs again.
    holdTime = 0;
    holdAdded_ = 0;
    heldSince_ = 0;  // the rest of a hold still going on is timed by frames
    barPercent = 0;
    updateNoteDelay();
  }
}

// Looks the keys up at each event, so a changed binding counts at once. Missing bindings simply
// match nothing.
bool NoteOffsetState::isDelayKey(int keyCode) {
  for (const char* action : {"ui_left", "ui_right"}) {
    auto* codes = backend::ClientPrefs::keyBinds
                      ? backend::ClientPrefs::keyBinds->get(Dynamic(action)).as<runtime::ArrayBase>()
                      : nullptr;
    for (int i = 0; codes && i < codes->length(); ++i)
      if (codes->at(i).toInt() == keyCode) return true;
  }
  return false;
}

void NoteOffsetState::addHeld(double heldSeconds, double direction, int step) {
  // For a hold of 1.2345 seconds this is 0.7345, which at step 1 adds up to 73.45 ms however many
  // frames the calls are spread over.
  const double past = std::max(0.0, heldSeconds - 0.5);
  barPercent =
      std::clamp(barPercent + 100 * step * (past - holdAdded_) * direction, double(delayMin), double(delayMax));
  // Stored even when the clamp cut the value off, so time spent pushing against a limit isn't paid
  // out later.
  holdAdded_ = past;
  updateNoteDelay();
}

void NoteOffsetState::destroy() {
  // The listeners hold this and must come off the stage before the screen goes. Each is emptied
  // afterwards, so a second call, or one without create(), finds nothing to remove.
  for (auto* listener : {&keyDownListener_, &keyUpListener_}) {
    if (listener->isNull()) continue;
    openfl::Lib::stage()->removeEventListener(
        listener == &keyDownListener_ ? openfl::events::KeyboardEvent::KEY_DOWN : openfl::events::KeyboardEvent::KEY_UP,
        *listener);
    *listener = Dynamic();
  }
  MusicBeatState::destroy();
}

void NoteOffsetState::leave() {
  // Their callbacks point at members of this screen, so neither tween should run on past it.
  if (zoomTween) zoomTween->cancel();
  if (beatTween) beatTween->cancel();
  // A state with persistentUpdate keeps updating beneath an open substate; from here on that is no
  // longer wanted.
  persistentUpdate = false;
  backend::CustomFadeTransition::nextCamera = camOther;
  MusicBeatState::switchState(runtime::make<OptionsState>());
  const std::string pauseMusic = backend::ClientPrefs::data->pauseMusic;
  // Away from a song the settings track starts. During one the chosen pause track does, and with
  // "None" the practice track is only turned down to silence.
  if (!OptionsState::onPlayState) {
    FlxG::sound->playMusic(backend::Paths::music("murkleSettings1"), 1, true);
  } else if (pauseMusic != "None") {
    FlxG::sound->playMusic(backend::Paths::music(backend::Paths::formatToSongPath(pauseMusic)), 1, true);
  } else if (FlxG::sound->music) {
    FlxG::sound->music->setVolume(0);
  }
  // Combo placement may have left the cursor showing.
  FlxG::mouse->setVisible(false);
}

}  // namespace options

// Makes the members reachable by name at run time. The names are plain strings, so renaming a
// member in C++ leaves its string here to be changed by hand; the private timing fields are not
// listed.
VORTA_REGISTER(options::NoteOffsetState, "options.NoteOffsetState", backend::MusicBeatState) {
  using options::NoteOffsetState;
  using runtime::Dynamic;
  b.ctor<>()
      .field("stageDirectory", &NoteOffsetState::stageDirectory)
      .field("boyfriend", &NoteOffsetState::boyfriend)
      .field("gf", &NoteOffsetState::gf)
      .field("camHUD", &NoteOffsetState::camHUD)
      .field("camGame", &NoteOffsetState::camGame)
      .field("camOther", &NoteOffsetState::camOther)
      .field("coolText", &NoteOffsetState::coolText)
      .field("rating", &NoteOffsetState::rating)
      .field("comboNums", &NoteOffsetState::comboNums)
      .field("dumbTexts", &NoteOffsetState::dumbTexts)
      .field("barPercent", &NoteOffsetState::barPercent)
      .field("delayMin", &NoteOffsetState::delayMin)
      .field("delayMax", &NoteOffsetState::delayMax)
      .field("timeBar", &NoteOffsetState::timeBar)
      .field("timeTxt", &NoteOffsetState::timeTxt)
      .field("beatText", &NoteOffsetState::beatText)
      .field("beatTween", &NoteOffsetState::beatTween)
      .field("changeModeText", &NoteOffsetState::changeModeText)
      .field("controllerPointer", &NoteOffsetState::controllerPointer)
      .field("_lastControllerMode", &NoteOffsetState::_lastControllerMode)
      .field("holdTime", &NoteOffsetState::holdTime)
      .field("onComboMenu", &NoteOffsetState::onComboMenu)
      .prop(
          "holdingObjectType",
          [](NoteOffsetState& s) { return s.holdingObjectType ? Dynamic(*s.holdingObjectType) : Dynamic(); },
          [](NoteOffsetState& s, const Dynamic& v) {
            // Keeps three states apart: null holds nothing, true the digits, false the rating. A
            // plain truth test would merge null with false.
            s.holdingObjectType = v.isNull() ? std::optional<bool>() : std::optional<bool>(v.truthy());
          })
      .field("startMousePos", &NoteOffsetState::startMousePos)
      .field("startComboOffset", &NoteOffsetState::startComboOffset)
      .field("zoomTween", &NoteOffsetState::zoomTween)
      .field("lastBeatHit", &NoteOffsetState::lastBeatHit)
      .method("create", [](NoteOffsetState& s) { s.create(); })
      .method("update", [](NoteOffsetState& s, double elapsed) { s.update(elapsed); })
      .method("beatHit", [](NoteOffsetState& s) { s.beatHit(); })
      .method("createTexts", &NoteOffsetState::createTexts)
      .method("reloadTexts", &NoteOffsetState::reloadTexts)
      .method("repositionCombo", &NoteOffsetState::repositionCombo)
      .method("updateMode", &NoteOffsetState::updateMode)
      .method("updateNoteDelay", &NoteOffsetState::updateNoteDelay);
}
