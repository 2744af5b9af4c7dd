#include "tea/ScriptException.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(tea::ScriptException, "tea.ScriptException", runtime::Object) {
  b.ctor<std::string>()
      .readonly("message", &tea::ScriptException::message)
      .method("details", &tea::ScriptException::details)
      .method("toString", &tea::ScriptException::toString);
}
