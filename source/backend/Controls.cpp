/*
 * Answers whether a named action is just pressed, held or just released, and offers scripts the
 * same answers as properties and get_ methods. ask() tries the keys bound to the action, then
 * hands the action's gamepad list to gamepadAsk(). A match on either path writes controllerMode,
 * so asking a question can change state. The registration at the end builds one table of questions
 * from the header's action macros and walks it twice, once for the properties and once for the
 * getters.
 */
#include "backend/Controls.h"

#include <string>
#include <utility>

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxInput.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "runtime/ClassBuilder.h"

namespace backend {

using runtime::Dynamic;

namespace {

// JustReleased is served by the default branch, so a State added later would read as a release
// until it gets a case here.
int inputStatus(Controls::State state) {
  switch (state) {
    case Controls::State::JustPressed:
      return flixel::input::FlxInput::JUST_PRESSED;
    case Controls::State::Pressed:
      return flixel::input::FlxInput::PRESSED;
    default:
      return flixel::input::FlxInput::JUST_RELEASED;
  }
}

}  // namespace

runtime::Ref<Controls> Controls::instance;

// Takes hold of the maps ClientPrefs has at construction. Changes inside those maps show up here,
// but pointing ClientPrefs at another map would not reach an existing instance.
Controls::Controls() : keyboardBinds(ClientPrefs::keyBinds), gamepadBinds(ClientPrefs::gamepadBinds) {}

bool Controls::ask(std::string_view action, State state) {
  Dynamic name{std::string(action)};
  std::vector<int> keys;
  // An unknown action or a null map leaves `keys` empty, and the question moves on to the
  // gamepads.
  if (auto* list = keyboardBinds ? keyboardBinds->get(name).as<runtime::ArrayBase>() : nullptr) {
    keys.reserve(list->length());
    // A cleared slot (NONE) is no key: asked as-is, the engine would answer "no key is
    // down", which is true on nearly every frame.
    for (int i = 0; i < list->length(); ++i) {
      Dynamic code = list->at(i);
      if (code.isNumber() && code.toInt() != flixel::input::keyboard::FlxKey::NONE) keys.push_back(code.toInt());
    }
  }
  // A key match returns before the pads are looked at, so with a bound key and a bound button both
  // held, Pressed sets controllerMode to false.
  if (!keys.empty() && flixel::FlxG::keys->anyHasState(keys, inputStatus(state))) {
    controllerMode = false;
    return true;
  }
  // Reached also when the action has keys but none is in the asked state. A null map becomes a
  // null value, which gamepadAsk answers with false.
  return gamepadAsk(gamepadBinds ? gamepadBinds->get(name) : Dynamic(), state);
}

bool Controls::gamepadAsk(const Dynamic& inputs, State state) {
  auto* list = inputs.as<runtime::ArrayBase>();
  if (!list) return false;
  for (int i = 0; i < list->length(); ++i) {
    Dynamic input = list->at(i);
    // Such an entry is passed over and the search goes on, so a cleared first slot does not hide a
    // button in the second.
    if (!input.isNumber() || input.toInt() == -1) continue;
    if (flixel::FlxG::gamepads->anyHasState(input.toInt(), inputStatus(state))) {
      controllerMode = true;
      return true;
    }
  }
  return false;
}

}  // namespace backend

namespace {

using backend::Controls;
using runtime::Dynamic;

// One read-only property and its getter method per action question.
void question(runtime::ClassBuilder<Controls>& b, const std::string& property, const char* action,
              Controls::State state) {
  // `action` is captured as a bare pointer and kept in the member after this call, so it must
  // point at lasting storage, as the macros' string literals do.
  auto ask = [action, state](Controls& c) { return c.ask(action, state); };
  runtime::Member m;
  m.name = property;
  m.kind = runtime::Member::Kind::Property;
  m.get = [ask](runtime::Object* o) { return Dynamic(ask(*static_cast<Controls*>(o))); };
  b.info().addMember(std::move(m));
}

// The method form of the same question: "UI_UP_P" becomes "get_UI_UP_P", taking no arguments. The
// pointer rule for `action` holds here too.
void getter(runtime::ClassBuilder<Controls>& b, const std::string& property, const char* action,
            Controls::State state) {
  runtime::Member m;
  m.name = "get_" + property;
  m.kind = runtime::Member::Kind::Method;
  m.arity = 0;
  m.call = [action, state](runtime::Object* o, runtime::Args) {
    return Dynamic(static_cast<Controls*>(o)->ask(action, state));
  };
  b.info().addMember(std::move(m));
}

}  // namespace

VORTA_REGISTER(backend::Controls, "backend.Controls", runtime::Object) {
  using State = Controls::State;
  struct Question {
    std::string property;
    const char* action;
    State state;
  };
  // Listed in the order scripts see the members: the just-pressed directions, the held
  // ones, the just-released ones, then the menu keys.
#define VORTA_CONTROLS_PAIR(NAME, ACTION) {#NAME, ACTION},
  const std::pair<const char*, const char*> directions[] = {VORTA_CONTROLS_DIRECTIONS(VORTA_CONTROLS_PAIR)};
  const std::pair<const char*, const char*> menu[] = {VORTA_CONTROLS_MENU(VORTA_CONTROLS_PAIR)};
#undef VORTA_CONTROLS_PAIR
  const std::pair<const char*, State> forms[] = {
      {"_P", State::JustPressed}, {"", State::Pressed}, {"_R", State::JustReleased}};
  std::vector<Question> questions;
  // The suffix is the outer loop, which groups the names by state: with eight directions,
  // "UI_UP_P" is at 0, "UI_UP" at 8 and "UI_UP_R" at 16.
  for (const auto& [suffix, state] : forms)
    for (const auto& [name, action] : directions) questions.push_back({std::string(name) + suffix, action, state});
  // Menu keys get one form without a suffix, and here the bare name means just pressed, not held
  // as for the directions.
  for (const auto& [name, action] : menu) questions.push_back({name, action, State::JustPressed});

  b.ctor<>();
  // Runs before the fields are added, so the questions come first in the member list.
  // Controls_test.cpp checks names by position.
  for (const Question& q : questions) question(b, q.property, q.action, q.state);
  b.field("keyboardBinds", &Controls::keyboardBinds)
      .field("gamepadBinds", &Controls::gamepadBinds)
      .field("controllerMode", &Controls::controllerMode)
      .method("justPressed", [](Controls& c, std::string action) { return c.justPressed(action); })
      .method("justReleased", [](Controls& c, std::string action) { return c.justReleased(action); })
      .method("pressed", [](Controls& c, std::string action) { return c.pressed(action); })
      .method("_myGamepadJustPressed", [](Controls& c, Dynamic ids) { return c.gamepadAsk(ids, State::JustPressed); })
      .method("_myGamepadJustReleased", [](Controls& c, Dynamic ids) { return c.gamepadAsk(ids, State::JustReleased); })
      .method("_myGamepadPressed", [](Controls& c, Dynamic ids) { return c.gamepadAsk(ids, State::Pressed); });
  for (const Question& q : questions) getter(b, q.property, q.action, q.state);
  b.staticField("instance", &Controls::instance);
}
