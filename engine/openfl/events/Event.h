#pragma once
// An event sent through an EventDispatcher: its type, whether it bubbles up the display
// list, and the target it was sent to.
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace openfl::events {

class Event : public runtime::Object {
  VORTA_CLASS(Event)

  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* EXIT_FRAME = "exitFrame";
  static constexpr const char* FULLSCREEN = "fullScreen";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* SELECT = "select";

  // Phases: capturing down to the target, at the target, bubbling back up.
  static constexpr int CAPTURING_PHASE = 1;
  static constexpr int AT_TARGET = 2;
  static constexpr int BUBBLING_PHASE = 3;

  explicit Event(std::string type = "", bool bubbles = false, bool cancelable = false)
      : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

  virtual runtime::Ref<Event> clone() const { return runtime::make<Event>(type, bubbles, cancelable); }
  void stopPropagation() { stopped = true; }
  void stopImmediatePropagation() { stopped = stoppedNow = true; }
  void preventDefault() {
    if (cancelable) defaultPrevented = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented; }
  std::string toString() const override { return "[Event type=\"" + type + "\"]"; }

  std::string type;
  bool bubbles = false;
  bool cancelable = false;
  int eventPhase = AT_TARGET;
  // Set by the dispatcher: where the event was sent, and whose listeners run now.
  runtime::Ref<runtime::Object> target;
  runtime::Ref<runtime::Object> currentTarget;

  bool stopped = false;
  bool stoppedNow = false;
  bool defaultPrevented = false;
};

}  // namespace openfl::events
