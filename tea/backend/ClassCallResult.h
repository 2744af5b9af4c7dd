#pragma once
// The record of a class-mode call: the host's call record with the class that answered
// (or the one asked for) in place of the file name.
#include "tea/ScriptCallResult.h"

namespace tea::backend {

class ClassCallResult : public ScriptCallResult {
  VORTA_CLASS(ClassCallResult)
  runtime::Dynamic className;

  bool hasField(std::string_view name) const override;
  void fieldNames(std::vector<std::string>& out) const override;
};

}  // namespace tea::backend
