#include "ex/Status.h"

#include "runtime/Registry.h"

namespace ex {

void Status::declare() {
  runtime::EnumInfo* info = runtime::Registry::instance().declareEnum("ex.Status");
  if (info->constructors.empty()) info->constructors = {{"NONE", 0}};
  runtime::Registry::instance().touch();
}

namespace {
const bool registered = (Status::declare(), true);
}  // namespace

}  // namespace ex
