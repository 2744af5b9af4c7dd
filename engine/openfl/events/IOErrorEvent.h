/*
 * Extends the basic event with a message and a numeric id, and carries both through cloning and
 * printing.
 */
#pragma once
// A failed input or output operation; `text` says why.
#include "openfl/events/Event.h"

namespace openfl::events {

class IOErrorEvent : public Event {
  VORTA_CLASS(IOErrorEvent)

  static constexpr const char* IO_ERROR = "ioError";

  explicit IOErrorEvent(std::string type = IO_ERROR, bool bubbles = false, bool cancelable = false,
                        std::string text = "", int id = 0)
      : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(id) {}
  // Overridden so that a clone made through an Event reference keeps text and errorID; target,
  // phase and stop flags start fresh.
  runtime::Ref<Event> clone() const override {
    return runtime::make<IOErrorEvent>(type, bubbles, cancelable, text, errorID);
  }
  std::string toString() const override { return "[IOErrorEvent type=\"" + type + "\" text=\"" + text + "\"]"; }

  std::string text;
  int errorID = 0;
};

}  // namespace openfl::events
