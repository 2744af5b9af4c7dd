#pragma once
// One queued chart event: when it fires (already moved earlier by its early trigger),
// its name and its two values as the chart wrote them (null when absent).
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace states {

class EventNote : public runtime::Object {
  VORTA_CLASS(EventNote)
  EventNote() = default;
  EventNote(double strumTime, std::string event, runtime::Dynamic value1, runtime::Dynamic value2)
      : strumTime(strumTime), event(std::move(event)), value1(std::move(value1)), value2(std::move(value2)) {}

  // A value as the event handlers read it: its text, "" when absent.
  static std::string text(const runtime::Dynamic& value) { return value.isNull() ? std::string() : value.toString(); }

  double strumTime = 0;
  std::string event;
  runtime::Dynamic value1;
  runtime::Dynamic value2;
};

}  // namespace states
