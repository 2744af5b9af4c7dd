#include "runtime/StringMethods.h"

#include "runtime/ScriptError.h"

namespace runtime {

Dynamic stringGetField(const String& s, std::string_view name) {
  if (name == "length") return Dynamic(s.length());
  return Dynamic();
}

Dynamic stringCallMethod(const String& s, std::string_view name, Args args) {
  throw ScriptError("Invalid call: " + std::string(name));
}

}  // namespace runtime
