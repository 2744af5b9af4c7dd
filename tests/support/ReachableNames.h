#pragma once
// Checks from an interpreted script that classes and their members can be reached by name
// the way mods reach them: Type.resolveClass, then the names in Type.getInstanceFields and
// Type.getClassFields. A table lists class by class the names to find; the result names
// every one that is missing.
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "hscriptBase/Interp.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "runtime/ClassValue.h"

namespace tests {

struct ReachableClass {
  const char* name;
  std::vector<const char*> instanceMembers;
  std::vector<const char*> staticMembers;
};

// Runs code on a fresh interpreter with Type, Reflect and Std preset, and the given
// globals; its value as text, or "error " and the text of what it raised.
inline std::string runScript(const std::string& code,
                             std::initializer_list<std::pair<const char*, runtime::Dynamic>> globals = {}) {
  auto in = runtime::make<hscriptBase::Interp>();
  for (const char* cls : {"Type", "Reflect", "Std"})
    in->variables().put(hscriptBase::Names::intern(cls), runtime::Dynamic(runtime::ClassValue::find(cls)));
  for (const auto& [name, value] : globals) in->variables().put(hscriptBase::Names::intern(name), value);
  hscriptBase::Parser parser;
  try {
    auto tree = parser.parseString(code, "reach");
    return in->execute(std::make_shared<const hscriptBase::Program>(tree, tree->root())).toString();
  } catch (...) {
    return "error " + hscriptBase::Interp::caughtText();
  }
}

// The names of the table that a script cannot reach, comma separated ("" when all are).
inline std::string unreachableNames(const std::vector<ReachableClass>& table) {
  auto list = [](const std::vector<const char*>& names) {
    std::string out = "[";
    for (const char* n : names) out += std::string(out.size() > 1 ? "," : "") + "'" + n + "'";
    return out + "]";
  };
  std::string code = R"S(
    var missing = [];
    function check(name, instance, statics) {
      var c = Type.resolveClass(name);
      if (c == null) { missing.push(name); return; }
      var fields = Type.getInstanceFields(c);
      for (n in instance) if (fields.indexOf(n) < 0) missing.push(name + "." + n);
      var classFields = Type.getClassFields(c);
      for (n in statics) if (classFields.indexOf(n) < 0) missing.push(name + "." + n);
    }
  )S";
  for (const ReachableClass& c : table)
    code += "check('" + std::string(c.name) + "', " + list(c.instanceMembers) + ", " + list(c.staticMembers) + ");\n";
  code += "missing.join(', ');";
  return runScript(code);
}

}  // namespace tests
