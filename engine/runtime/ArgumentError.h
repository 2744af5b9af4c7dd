#pragma once
// The script error a bound function raises for an argument it cannot take: one left
// out that has no default, or one whose value does not convert to the parameter's type.
// The message names the class, the function and the argument, so a modder can find the
// call in their script.
#include <string>

#include "runtime/ScriptError.h"

namespace runtime {

class ArgumentError : public ScriptError {
 public:
  // position counts from 0; a null name stands for an undescribed argument, which the
  // message gives by its position from 1.
  static ArgumentError missing(const std::string& cls, const char* function, size_t position, const char* name);
  static ArgumentError wrongType(const std::string& cls, const char* function, size_t position, const char* name,
                                 const std::string& expected, const Dynamic& value);

 private:
  explicit ArgumentError(const std::string& message) : ScriptError(message) {}
};

}  // namespace runtime
