/*
 * Declares the enum ex.Status in the registry during static initialisation.
 */
#include "ex/Status.h"

#include "runtime/Registry.h"

namespace ex {

void Status::declare() {
  runtime::Registry::instance().declareEnum("ex.Status", {{"NONE", 0}});
  runtime::Registry::instance().touch();
}

namespace {
// The comma lets a void call initialise a bool.
const bool registered = (Status::declare(), true);
}  // namespace

}  // namespace ex
