/*
 * Turns controller events into per-id input states and axis readings, which game code and scripts
 * then query. A button event goes through kButtonIds to one FlxInput in inputs_. An axis event
 * stores its reading in axes_ and also presses or releases digital ids in inputs_, so a stick or
 * trigger can be asked either way. The script lists hold no state of their own: they call back
 * into checkStatus, the common path for state queries on an id.
 */
#include "flixel/input/gamepad/FlxGamepad.h"

#include <cmath>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::input::gamepad {

using ID = FlxGamepadInputID;

namespace {

// SDL game-controller buttons (A, B, X, Y, back, guide, start, stick clicks, shoulders,
// the pad, then misc and paddles) as engine input ids.
constexpr int kButtonIds[] = {ID::A,
                              ID::B,
                              ID::X,
                              ID::Y,
                              ID::BACK,
                              ID::GUIDE,
                              ID::START,
                              ID::LEFT_STICK_CLICK,
                              ID::RIGHT_STICK_CLICK,
                              ID::LEFT_SHOULDER,
                              ID::RIGHT_SHOULDER,
                              ID::DPAD_UP,
                              ID::DPAD_DOWN,
                              ID::DPAD_LEFT,
                              ID::DPAD_RIGHT,
                              ID::EXTRA_0,
                              ID::EXTRA_1,
                              ID::EXTRA_2,
                              ID::EXTRA_3};

// SDL's button number is the index into kButtonIds, so the table must keep SDL's order: 0 gives A
// and 11 gives DPAD_UP. A negative number, or one from 19 up, gives NONE, which validId then turns
// away.
int buttonId(int sdlButton) {
  if (sdlButton < 0 || sdlButton >= static_cast<int>(std::size(kButtonIds))) return ID::NONE;
  return kButtonIds[sdlButton];
}

// Tells whether an id can index inputs_. NONE (-1) and ANY (-2) fail, so ANY has to be handled
// before this test. The unnamed ids 22 to 25 pass, but no event in this class presses them.
bool validId(int id) { return id >= 0 && id < ID::ID_LIMIT; }

}  // namespace

FlxGamepad::FlxGamepad(int id, int model, std::string name) : id(id), model(model), name(std::move(name)) {
  // The three lists share one lookup and one check and differ only in the status they pass, so ANY
  // and DPAD work in them as in checkStatus. The lookup is byExactName because fromString answers
  // NONE for an unknown name, and the list could then not read null for it.
  auto lookup = [](std::string_view n) { return ID::byExactName(n); };
  auto check = [this](int input, int status) { return checkStatus(input, status); };
  pressedList = runtime::make<FlxInputList>(FlxInput::PRESSED, lookup, check);
  justPressedList = runtime::make<FlxInputList>(FlxInput::JUST_PRESSED, lookup, check);
  justReleasedList = runtime::make<FlxInputList>(FlxInput::JUST_RELEASED, lookup, check);
}

void FlxGamepad::buttonDown(int sdlButton) {
  int input = buttonId(sdlButton);
  // The test has to come before the index, as an unmapped button arrives here as -1.
  if (validId(input)) inputs_[input].press();
}

void FlxGamepad::buttonUp(int sdlButton) {
  int input = buttonId(sdlButton);
  if (validId(input)) inputs_[input].release();
}

// Runs on each event of a mapped axis, not just when the threshold is crossed, so repeated press()
// or release() calls in the same direction are normal. The id is not range-checked here; the
// callers pass constants below ID_LIMIT.
void FlxGamepad::setDigital(int input, bool down) {
  if (down)
    inputs_[input].press();
  else
    inputs_[input].release();
}

// Keeps both views of an axis in step: the stored reading and its digital ids. A stick flicked
// from -0.8 to 0.8 releases one direction and presses the other in the same call.
void FlxGamepad::axisMoved(int sdlAxis, double value) {
  if (sdlAxis < 0 || sdlAxis >= AXIS_COUNT) return;
  // NaN compares false with everything, so it would pass applyDeadZone and keep anyInput true
  // until the axis reported again. Infinite readings count as rest too.
  if (!std::isfinite(value)) value = 0;
  axes_[sdlAxis] = value;
  // The comparisons below are strict, so exactly 0.5 is not yet held. This threshold is separate
  // from deadZone: with the default 0.15, a reading of 0.3 shows in getXAxis but presses no
  // direction.
  const double t = DIGITAL_THRESHOLD;
  switch (sdlAxis) {
    case LEFT_X:
      setDigital(ID::LEFT_STICK_DIGITAL_LEFT, value < -t);
      setDigital(ID::LEFT_STICK_DIGITAL_RIGHT, value > t);
      break;
    case LEFT_Y:  // SDL's y grows downwards
      setDigital(ID::LEFT_STICK_DIGITAL_UP, value < -t);
      setDigital(ID::LEFT_STICK_DIGITAL_DOWN, value > t);
      break;
    case RIGHT_X:
      setDigital(ID::RIGHT_STICK_DIGITAL_LEFT, value < -t);
      setDigital(ID::RIGHT_STICK_DIGITAL_RIGHT, value > t);
      break;
    case RIGHT_Y:
      setDigital(ID::RIGHT_STICK_DIGITAL_UP, value < -t);
      setDigital(ID::RIGHT_STICK_DIGITAL_DOWN, value > t);
      break;
    case TRIGGER_LEFT:
      // One trigger drives two ids, so a game may ask for either and see the same edges; a pull of
      // 0.9 presses both.
      setDigital(ID::LEFT_TRIGGER, value > t);
      setDigital(ID::LEFT_TRIGGER_BUTTON, value > t);
      break;
    case TRIGGER_RIGHT:
      setDigital(ID::RIGHT_TRIGGER, value > t);
      setDigital(ID::RIGHT_TRIGGER_BUTTON, value > t);
      break;
    default:
      break;
  }
}

// Moves every input on by one game update, which ends the edges: a just-pressed button is then
// only pressed. Axis readings stay as they are until the next axis event.
void FlxGamepad::update() {
  for (auto& i : inputs_) i.update();
}

void FlxGamepad::reset() {
  // The sticks keep reading where they are held (the platform reports only changes);
  // only the buttons and their edges start over.
  for (auto& i : inputs_) i.reset();
}

// Two ids stand for groups and are resolved before the index. ANY is negative, and DPAD has a
// valid slot that nothing presses, so without its branch it would never read as pressed. DPAD is
// an "or" of four plain ids: pressing a second direction while one is held makes it just pressed
// again.
bool FlxGamepad::checkStatus(int input, int status) const {
  if (input == ID::ANY) return firstWith(status) != ID::NONE;
  if (input == ID::DPAD)
    return checkStatus(ID::DPAD_UP, status) || checkStatus(ID::DPAD_DOWN, status) ||
           checkStatus(ID::DPAD_LEFT, status) || checkStatus(ID::DPAD_RIGHT, status);
  return validId(input) && inputs_[input].hasState(status);
}

// An empty list gives false. Each entry goes through checkStatus, so ANY and DPAD may stand in the
// list.
bool FlxGamepad::anyHasState(const std::vector<int>& ids, int status) const {
  for (int i : ids)
    if (checkStatus(i, status)) return true;
  return false;
}

int FlxGamepad::firstWith(int status) const {
  // Every idle id would match RELEASED, so the lowest one would tell the caller nothing. As
  // checkStatus asks here for ANY, ANY is never RELEASED either.
  if (status == FlxInput::RELEASED) return ID::NONE;
  // Id order decides, not the order of pressing: with START (7) and DPAD_LEFT (13) just pressed
  // together, the answer is 7.
  for (int i = 0; i < ID::ID_LIMIT; ++i)
    if (inputs_[i].hasState(status)) return i;
  return ID::NONE;
}

// The axis loop catches movement too small to press a digital id: a stick at 0.3 counts, while one
// at 0.1 is inside the default dead zone and does not.
bool FlxGamepad::anyInput() const {
  if (firstWith(FlxInput::PRESSED) != ID::NONE) return true;
  for (int a = 0; a < AXIS_COUNT; ++a)
    if (applyDeadZone(axes_[a]) != 0) return true;
  return false;
}

// Cuts without rescaling: with a zone of 0.15, 0.1 gives 0 while 0.15 and 0.2 come back unchanged.
// Each axis is tested alone, so a stick at x 0.9, y 0.1 reads 0.9 and 0.
double FlxGamepad::applyDeadZone(double v) const { return std::abs(v) < deadZone ? 0 : v; }

double FlxGamepad::getXAxisRaw(int stick) const {
  return stick == ID::LEFT_ANALOG_STICK ? axes_[LEFT_X] : stick == ID::RIGHT_ANALOG_STICK ? axes_[RIGHT_X] : 0;
}

// SDL's sign is kept, so a stick pushed up reads negative.
double FlxGamepad::getYAxisRaw(int stick) const {
  return stick == ID::LEFT_ANALOG_STICK ? axes_[LEFT_Y] : stick == ID::RIGHT_ANALOG_STICK ? axes_[RIGHT_Y] : 0;
}

double FlxGamepad::getXAxis(int stick) const { return applyDeadZone(getXAxisRaw(stick)); }
double FlxGamepad::getYAxis(int stick) const { return applyDeadZone(getYAxisRaw(stick)); }

// Only these two ids carry a pull: LEFT_TRIGGER_BUTTON and RIGHT_TRIGGER_BUTTON read 0 here even
// while held. The dead zone applies to triggers too, so a pull of 0.1 reads 0 by default.
double FlxGamepad::getAxis(int input) const {
  if (input == ID::LEFT_TRIGGER) return applyDeadZone(axes_[TRIGGER_LEFT]);
  if (input == ID::RIGHT_TRIGGER) return applyDeadZone(axes_[TRIGGER_RIGHT]);
  return 0;
}

}  // namespace flixel::input::gamepad

namespace {

// Input ids from a script list of ids or names (unknown names are no input).
std::vector<int> idsOf(const runtime::Dynamic& list) {
  std::vector<int> out;
  auto* items = list.as<runtime::ArrayBase>();
  // Anything but an array gives an empty list, for which anyHasState answers false.
  if (!items) return out;
  for (int i = 0; i < items->length(); ++i) {
    runtime::Dynamic v = items->at(i);
    // fromString ignores case, unlike the lists: "a" finds A here but reads null in pressed. An
    // unknown name adds NONE, which matches no state.
    out.push_back(v.isString() ? flixel::input::gamepad::FlxGamepadInputID::fromString(v.asString().view())
                               : v.toInt());
  }
  return out;
}

}  // namespace

// Scripts can set only deadZone; the other fields are read-only. Some members go by two names:
// detectedModel reads model, and getAnalogXAxisValue is getXAxis, dead zone included.
VORTA_REGISTER(flixel::input::gamepad::FlxGamepad, "flixel.input.gamepad.FlxGamepad", runtime::Object) {
  using flixel::input::FlxInput;
  using flixel::input::gamepad::FlxGamepad;
  using runtime::Dynamic;
  b.readonly("id", &FlxGamepad::id)
      .readonly("name", &FlxGamepad::name)
      .readonly("model", &FlxGamepad::model)
      .readonly("detectedModel", &FlxGamepad::model)
      .readonly("connected", &FlxGamepad::connected)
      .field("deadZone", &FlxGamepad::deadZone)
      .readonly("pressed", &FlxGamepad::pressedList)
      .readonly("justPressed", &FlxGamepad::justPressedList)
      .readonly("justReleased", &FlxGamepad::justReleasedList)
      .method("checkStatus", &FlxGamepad::checkStatus)
      .method("anyPressed", [](FlxGamepad& g, const Dynamic& l) { return g.anyHasState(idsOf(l), FlxInput::PRESSED); })
      .method("anyJustPressed",
              [](FlxGamepad& g, const Dynamic& l) { return g.anyHasState(idsOf(l), FlxInput::JUST_PRESSED); })
      .method("anyJustReleased",
              [](FlxGamepad& g, const Dynamic& l) { return g.anyHasState(idsOf(l), FlxInput::JUST_RELEASED); })
      .method("anyInput", &FlxGamepad::anyInput)
      .method("firstPressedID", [](FlxGamepad& g) { return g.firstWith(FlxInput::PRESSED); })
      .method("firstJustPressedID", [](FlxGamepad& g) { return g.firstWith(FlxInput::JUST_PRESSED); })
      .method("firstJustReleasedID", [](FlxGamepad& g) { return g.firstWith(FlxInput::JUST_RELEASED); })
      .method("getXAxis", &FlxGamepad::getXAxis)
      .method("getYAxis", &FlxGamepad::getYAxis)
      .method("getXAxisRaw", &FlxGamepad::getXAxisRaw)
      .method("getYAxisRaw", &FlxGamepad::getYAxisRaw)
      .method("getAnalogXAxisValue", &FlxGamepad::getXAxis)
      .method("getAnalogYAxisValue", &FlxGamepad::getYAxis)
      .method("getAxis", &FlxGamepad::getAxis)
      .method("reset", &FlxGamepad::reset);
}
