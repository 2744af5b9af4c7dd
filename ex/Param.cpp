/*
 * Declares the enum `ex.Param` with its single constructor `Unused`, hands out one shared value of
 * it, and recognises such values by enum type and index rather than by object identity.
 */
#include "ex/Param.h"

#include "runtime/EnumValue.h"
#include "runtime/Registry.h"

namespace ex {

namespace {
const runtime::EnumInfo* paramEnum() {
  static const runtime::EnumInfo* e = [] {
    runtime::EnumInfo* info = runtime::Registry::instance().declareEnum("ex.Param", {{"Unused", 0}});
    runtime::Registry::instance().touch();
    return info;
  }();
  return e;
}
// Forces the declaration at static initialisation, without waiting for the first use of the
// marker.
const bool registered = (paramEnum(), true);
}  // namespace

const runtime::Dynamic& Param::unused() {
  static const runtime::Dynamic v(runtime::make<runtime::EnumValue>(paramEnum(), 0));
  return v;
}

bool Param::isUnused(const runtime::Dynamic& v) {
  auto* e = v.as<runtime::EnumValue>();
  return e && e->type == paramEnum() && e->index == 0;
}

}  // namespace ex
