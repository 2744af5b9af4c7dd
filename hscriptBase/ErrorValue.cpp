#include "hscriptBase/ErrorValue.h"

#include "runtime/ClassBuilder.h"

using hscriptBase::ErrorValue;

VORTA_REGISTER(hscriptBase::ErrorValue, "hscriptBase.Error", runtime::Object) {
  b.prop("e", &ErrorValue::kindName)
      .prop("message", &ErrorValue::message)
      .prop("pmin", [](ErrorValue& v) { return v.error.pmin; })
      .prop("pmax", [](ErrorValue& v) { return v.error.pmax; })
      .prop("origin", [](ErrorValue& v) { return v.error.origin; })
      .prop("line", [](ErrorValue& v) { return v.error.line; })
      .method("toString", &ErrorValue::toString);
}
