#pragma once
// Reading and writing script-class instances by member name: script functions, then
// script variables, then a few special names, then the super-class object.
#include <string>

#include "runtime/Dynamic.h"

namespace ex {

class ScriptClass;

class AbstractScriptClass {
 public:
  static runtime::Dynamic resolveField(ScriptClass& o, const std::string& name);
  static runtime::Dynamic fieldRead(ScriptClass& o, const std::string& name) { return resolveField(o, name); }
  static runtime::Dynamic fieldWrite(ScriptClass& o, const std::string& name, const runtime::Dynamic& value);

 private:
  static std::string missing(ScriptClass& o, const std::string& name);
};

}  // namespace ex
