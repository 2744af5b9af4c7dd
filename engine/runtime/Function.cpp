/*
 * Defines the class lookup of the callable base, which answers null.
 */
#include "runtime/Function.h"

namespace runtime {

const ClassInfo* Function::classInfo() const { return nullptr; }

}  // namespace runtime
