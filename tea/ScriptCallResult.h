#pragma once
// What a host's call gives back: whether the function ran, its value, and one exception
// per distinct failure message. fileName is present only for hosts loaded from a file.
#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace tea {

class ScriptCallResult : public runtime::Object {
  VORTA_CLASS(ScriptCallResult)
  ScriptCallResult();

  bool succeeded = false;
  runtime::Dynamic calledFunction;
  runtime::Dynamic returnValue;
  runtime::Ref<runtime::Array> exceptions;
  std::optional<std::string> fileName;

  // Adds a failure message unless this call already reported the same text.
  void report(const std::string& message);
  // The texts of the exceptions, in order.
  std::vector<std::string> messages() const;

  bool hasField(std::string_view name) const override;
  void fieldNames(std::vector<std::string>& out) const override;
  std::string toString() const override;
};

}  // namespace tea
