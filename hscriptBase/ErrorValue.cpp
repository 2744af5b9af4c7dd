/*
 * Registers the error value as the script class hscriptBase.Error, so scripts can construct one
 * and read its parts. The kind is converted by ExprReader on the way in and by ExprValues on the
 * way out; the other parts are plain numbers and text.
 */
#include "hscriptBase/ErrorValue.h"

#include "hscriptBase/ExprReader.h"
#include "hscriptBase/ExprValues.h"
#include "runtime/ClassBuilder.h"

using hscriptBase::ErrorValue;
using runtime::Dynamic;

// Made by a script from (kind, pmin, pmax, origin, line); left-out parts read as an empty
// custom message at 0.
VORTA_REGISTER(hscriptBase::ErrorValue, "hscriptBase.Error", runtime::Object) {
  b.ctor([](const Dynamic& kind, const Dynamic& pmin, const Dynamic& pmax, const Dynamic& origin, const Dynamic& line) {
     hscriptBase::ErrorDef e = kind.isNull() ? hscriptBase::ErrorDef::make(hscriptBase::ErrorKind::ECustom)
                                             : hscriptBase::ExprReader::errorDef(kind);
     // The origin is tested for null first, so a left-out one is empty instead of the text that
     // null converts to.
     return runtime::make<ErrorValue>(hscriptBase::Error(
         std::move(e), pmin.toInt(), pmax.toInt(), origin.isNull() ? std::string() : origin.toString(), line.toInt()));
   })
      .prop("e", [](ErrorValue& v) { return hscriptBase::ExprValues::errorDef(v.error.e); })
      .prop("message", &ErrorValue::message)
      .prop("pmin", [](ErrorValue& v) { return v.error.pmin; })
      .prop("pmax", [](ErrorValue& v) { return v.error.pmax; })
      .prop("origin", [](ErrorValue& v) { return v.error.origin; })
      .prop("line", [](ErrorValue& v) { return v.error.line; })
      .method("toString", &ErrorValue::toString);
}
