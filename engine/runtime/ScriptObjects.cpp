/*
 * Keeps one entry per script name and refuses further objects once its count reaches max. A
 * script's `new` enters through admitNew, which hands classes descending from a registered name to
 * admitRunning; that charges the running script through admit and traces the line from
 * refusalLine. The count and the told flag share the entry, so forget resets both.
 */
#include "runtime/ScriptObjects.h"

#include <unordered_map>
#include <vector>

#include "runtime/Registry.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace runtime {

namespace {

struct Count {
  int made = 0;
  bool told = false;
};

std::unordered_map<std::string, Count>& counts() {
  static std::unordered_map<std::string, Count> all;
  return all;
}

// The counted classes by name (found in the registry once a script makes something).
std::vector<std::string>& countedNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

int ScriptObjects::max = 100000;

bool ScriptObjects::admit(const std::string& script) {
  Count& c = counts()[script];
  // Tested before counting, so a refusal leaves `made` as it was: with max 2 the third call
  // returns false and made stays 2.
  if (c.made >= max) return false;
  ++c.made;
  return true;
}

std::string ScriptObjects::refusalLine(const std::string& script, const std::string& what) {
  Count& c = counts()[script];
  if (c.told) return {};
  c.told = true;
  return script + ": " + what + " refused: the script has made " + std::to_string(max) + " objects already";
}

bool ScriptObjects::admitRunning(const std::string& what) {
  const std::string& script = WorkBudget::script();
  if (script.empty() || admit(script)) return true;
  if (std::string line = refusalLine(script, what); !line.empty()) trace(line);
  return false;
}

void ScriptObjects::countInstancesOf(std::string_view dottedName) { countedNames().emplace_back(dottedName); }

bool ScriptObjects::admitNew(const ClassInfo& cls) {
  if (!WorkBudget::running()) return true;
  // Returns at the first match, so an instance descending from two counted names is charged once;
  // a name the registry doesn't find is passed over.
  for (const std::string& name : countedNames())
    if (const ClassInfo* counted = Registry::instance().findClass(name); counted && cls.isSubclassOf(counted))
      return admitRunning("new " + cls.name());
  return true;
}

int ScriptObjects::made(const std::string& script) {
  auto it = counts().find(script);
  return it == counts().end() ? 0 : it->second.made;
}

void ScriptObjects::forget(const std::string& script) { counts().erase(script); }

}  // namespace runtime
