#pragma once
// An error a script can catch: carries the thrown value (usually a message string).
#include <stdexcept>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const Dynamic& value) : std::runtime_error(value.toString()), value_(value) {}
  explicit ScriptError(const std::string& message) : ScriptError(Dynamic(message)) {}
  explicit ScriptError(const char* message) : ScriptError(Dynamic(message)) {}
  const Dynamic& value() const noexcept { return value_; }

 private:
  Dynamic value_;
};

}  // namespace runtime
