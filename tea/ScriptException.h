#pragma once
// One failure kept by a script host: the detailed text of what went wrong (an error's
// "origin:line: message", a thrown value's text form).
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace tea {

class ScriptException : public runtime::Object {
  VORTA_CLASS(ScriptException)
  explicit ScriptException(std::string message) : message(std::move(message)) {}

  std::string details() const { return message; }
  std::string toString() const override { return message; }

  std::string message;
};

}  // namespace tea
