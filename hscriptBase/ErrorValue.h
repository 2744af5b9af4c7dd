#pragma once
// A script error as a value: what a script's catch clause receives for an error the
// interpreter raised, and what a host's call record keeps. Rethrowing it raises the same
// error again.
#include <string>

#include "hscriptBase/Error.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace hscriptBase {

class ErrorValue : public runtime::Object {
  VORTA_CLASS(ErrorValue)
  explicit ErrorValue(Error e) : error(std::move(e)) {}

  std::string kindName() const { return std::string(errorKindName(error.e.kind)); }
  std::string message() const { return errorMessage(error.e); }
  std::string toString() const override { return error.toString(); }

  Error error;
};

}  // namespace hscriptBase
