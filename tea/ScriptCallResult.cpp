#include "tea/ScriptCallResult.h"

#include "runtime/ClassBuilder.h"
#include "tea/ScriptException.h"

namespace tea {

ScriptCallResult::ScriptCallResult() : exceptions(runtime::make<runtime::Array>()) {}

void ScriptCallResult::report(const std::string& message) {
  for (const runtime::Dynamic& e : exceptions->items)
    if (auto* x = e.as<ScriptException>(); x && x->message == message) return;
  exceptions->items.push_back(runtime::Dynamic(runtime::make<ScriptException>(message)));
}

std::vector<std::string> ScriptCallResult::messages() const {
  std::vector<std::string> out;
  for (const runtime::Dynamic& e : exceptions->items) out.push_back(e.toString());
  return out;
}

bool ScriptCallResult::hasField(std::string_view name) const {
  if (name == "fileName") return fileName.has_value();
  return Object::hasField(name);
}

void ScriptCallResult::fieldNames(std::vector<std::string>& out) const {
  out.insert(out.end(), {"succeeded", "calledFunction", "returnValue", "exceptions"});
  if (fileName) out.push_back("fileName");
}

std::string ScriptCallResult::toString() const {
  std::string out = "{succeeded: " + std::string(succeeded ? "true" : "false") +
                    ", calledFunction: " + calledFunction.toString() + ", returnValue: " + returnValue.toString() +
                    ", exceptions: " + exceptions->toString();
  if (fileName) out += ", fileName: " + *fileName;
  return out + "}";
}

}  // namespace tea

using tea::ScriptCallResult;

VORTA_REGISTER(tea::ScriptCallResult, "tea.ScriptCallResult", runtime::Object) {
  b.field("succeeded", &ScriptCallResult::succeeded)
      .field("calledFunction", &ScriptCallResult::calledFunction)
      .field("returnValue", &ScriptCallResult::returnValue)
      .prop("exceptions", [](ScriptCallResult& r) { return r.exceptions; })
      .prop("fileName",
            [](ScriptCallResult& r) { return r.fileName ? runtime::Dynamic(*r.fileName) : runtime::Dynamic(); });
}
