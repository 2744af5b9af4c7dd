#include "tea/backend/ClassCallResult.h"

#include "runtime/ClassBuilder.h"

namespace tea::backend {

bool ClassCallResult::hasField(std::string_view name) const {
  if (name == "fileName") return false;
  return name == "className" || ScriptCallResult::hasField(name);
}

void ClassCallResult::fieldNames(std::vector<std::string>& out) const {
  out.insert(out.end(), {"className", "succeeded", "calledFunction", "exceptions", "returnValue"});
}

}  // namespace tea::backend

VORTA_REGISTER(tea::backend::ClassCallResult, "tea.backend.ClassCallResult", tea::ScriptCallResult) {
  b.field("className", &tea::backend::ClassCallResult::className);
}
