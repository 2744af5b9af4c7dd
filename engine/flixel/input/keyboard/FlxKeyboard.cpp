/*
 * Keeps one input state per key code and answers queries about it for the engine and for scripts.
 * Platform events change the states and queue up presses and typed text as they arrive; update()
 * then advances every state and hands the queue over as the current frame's input. Nearly all
 * queries end in checkStatus or firstWith, which both answer from the live states and see nothing
 * while the keyboard is disabled. Script lists are turned into plain codes before they are
 * queried.
 */
#include "flixel/input/keyboard/FlxKeyboard.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace flixel::input::keyboard {

namespace {
// Guards each index into keys_: it rejects ANY (-2) and NONE (-1) as well as 512 and above.
bool validCode(int code) { return code >= 0 && code < FlxKey::CODE_LIMIT; }
}  // namespace

// The three lists differ only in the state they ask for. They share an exact-case name lookup and
// a check that calls back into this keyboard, so they hold no key states of their own and follow
// enabled too.
FlxKeyboard::FlxKeyboard() {
  auto lookup = [](std::string_view name) { return FlxKey::byExactName(name); };
  auto check = [this](int code, int status) { return checkStatus(code, status); };
  pressedList = runtime::make<FlxInputList>(FlxInput::PRESSED, lookup, check);
  justPressedList = runtime::make<FlxInputList>(FlxInput::JUST_PRESSED, lookup, check);
  justReleasedList = runtime::make<FlxInputList>(FlxInput::JUST_RELEASED, lookup, check);
}

void FlxKeyboard::keyDown(int code) {
  if (!enabled || !validCode(code)) return;
  keys_[code].press();
  // Queued for each call, even when the key is already down, so a text field can repeat a held
  // key.
  arriving_.push_back({code, {}});
}

// Not gated by enabled, unlike keyDown: a key let go while the keyboard is disabled must not still
// count as held once it is enabled again.
void FlxKeyboard::keyUp(int code) {
  if (validCode(code)) keys_[code].release();
}

void FlxKeyboard::textInput(const std::string& text) {
  if (!enabled || text.empty()) return;
  // Code 0 marks the entry as text. It joins the same queue as the presses, which keeps typing and
  // keys such as BACKSPACE in arrival order; listeners are told at once, without waiting for
  // update().
  arriving_.push_back({0, text});
  onTextInput->emit(text);
}

void FlxKeyboard::update() {
  for (auto& k : keys_) k.update();
  // The swap makes the queued input this frame's and reuses the old frame's buffer for new
  // arrivals. Without the clear, last frame's input would be queued again.
  frame_.swap(arriving_);
  arriving_.clear();
}

void FlxKeyboard::reset() {
  for (auto& k : keys_) k.reset();
  arriving_.clear();
  frame_.clear();
}

// ANY and NONE are handled before the range check, which would reject them as negative. While
// disabled even NONE answers false.
bool FlxKeyboard::checkStatus(int code, int status) const {
  if (!enabled) return false;
  if (code == FlxKey::ANY) return firstWith(status) != FlxKey::NONE;
  // NONE answers when no key at all is in the state (a binding left empty).
  if (code == FlxKey::NONE) return firstWith(status) == FlxKey::NONE;
  return validCode(code) && keys_[code].hasState(status);
}

bool FlxKeyboard::anyHasState(const std::vector<int>& codes, int status) const {
  for (int c : codes)
    if (checkStatus(c, status)) return true;
  return false;
}

// Scans upwards, so with A (65) and LEFT (37) both held it returns 37. A query for RELEASED always
// ends in NONE, whatever the keys are doing.
int FlxKeyboard::firstWith(int status) const {
  if (!enabled) return FlxKey::NONE;
  for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
    if (keys_[c].hasState(status) && (status != FlxInput::RELEASED)) return c;
  return FlxKey::NONE;
}

std::vector<int> FlxKeyboard::codesOf(const runtime::Dynamic& list) {
  std::vector<int> out;
  // Anything that is not an array, null included, gives an empty list.
  auto* items = list.as<runtime::ArrayBase>();
  if (!items) return out;
  for (int i = 0; i < items->length(); ++i) {
    runtime::Dynamic v = items->at(i);
    if (v.isString()) {
      int code = FlxKey::fromString(v.asString().view());
      if (code == FlxKey::NONE && v.toString() != "NONE")
        runtime::trace("FlxKeyboard: unknown key name \"" + v.toString() + "\"");
      out.push_back(code);
    } else if (v.isNumber()) {
      out.push_back(v.toInt());
    }
  }
  return out;
}

}  // namespace flixel::input::keyboard

VORTA_REGISTER(flixel::input::keyboard::FlxKeyboard, "flixel.input.keyboard.FlxKeyboard", runtime::Object) {
  using flixel::input::keyboard::FlxKeyboard;
  using runtime::Dynamic;
  // The any* methods convert their list on each call, so scripts may mix names and codes;
  // checkStatus is bound directly and takes a numeric code.
  b.field("enabled", &FlxKeyboard::enabled)
      // Scripts assign a fresh list of codes or names; the list object itself stays.
      .prop(
          "preventDefaultKeys", [](FlxKeyboard& k) { return k.preventDefaultKeys; },
          [](FlxKeyboard& k, const Dynamic& list) { k.preventDefaultKeys->items = FlxKeyboard::codesOf(list); })
      .readonly("pressed", &FlxKeyboard::pressedList)
      .readonly("justPressed", &FlxKeyboard::justPressedList)
      .readonly("justReleased", &FlxKeyboard::justReleasedList)
      .readonly("onTextInput", &FlxKeyboard::onTextInput)
      .method("checkStatus", &FlxKeyboard::checkStatus)
      .method("anyPressed", [](FlxKeyboard& k, const Dynamic& l) { return k.anyPressed(FlxKeyboard::codesOf(l)); })
      .method("anyJustPressed",
              [](FlxKeyboard& k, const Dynamic& l) { return k.anyJustPressed(FlxKeyboard::codesOf(l)); })
      .method("anyJustReleased",
              [](FlxKeyboard& k, const Dynamic& l) { return k.anyJustReleased(FlxKeyboard::codesOf(l)); })
      .method("firstPressed", &FlxKeyboard::firstPressed)
      .method("firstJustPressed", &FlxKeyboard::firstJustPressed)
      .method("firstJustReleased", &FlxKeyboard::firstJustReleased)
      .method("reset", &FlxKeyboard::reset);
}
