#pragma once
// Widget tests on the headless backend: a UI state that records every widget event it
// receives, and the mouse and keyboard as a user drives them (clicks take two updates,
// as a real press and release do).
#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "flixel/addons/ui/FlxUIState.h"
#include "tests/support/HeadlessGame.h"

namespace flixel::testing {

struct WidgetEvent {
  std::string id;
  runtime::Object* sender = nullptr;
  runtime::Dynamic data;
};

class EventRecordingState : public addons::ui::FlxUIState {
 public:
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic&) override {
    events.push_back({id, sender, data});
  }
  std::vector<WidgetEvent> events;
};

class WidgetGameTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    state = runtime::make<EventRecordingState>();
    start(state);
    step();
  }

  void moveTo(double x, double y) {
    push(lime::app::InputEvent::Type::MouseMove, 0, 0, x, y);
    step();
  }
  void click(double x, double y) {
    push(lime::app::InputEvent::Type::MouseMove, 0, 0, x, y);
    push(lime::app::InputEvent::Type::MouseDown, 0, 0, x, y);
    step();
    push(lime::app::InputEvent::Type::MouseUp, 0, 0, x, y);
    step();
  }
  void wheel(double steps) {
    push(lime::app::InputEvent::Type::MouseWheel, 0, 0, 0, steps);
    step();
  }
  void type(const std::string& text) {
    lime::app::InputEvent e;
    e.type = lime::app::InputEvent::Type::TextInput;
    e.text = text;
    backend().push(e);
    step();
  }
  void tap(int sdlKey) {
    keyDown(sdlKey);
    step();
    keyUp(sdlKey);
    step();
  }
  // Ids of the events received since the last call.
  std::vector<std::string> takeEvents() {
    std::vector<std::string> ids;
    for (auto& e : state->events) ids.push_back(e.id);
    state->events.clear();
    return ids;
  }

  runtime::Ref<EventRecordingState> state;
};

}  // namespace flixel::testing
