#pragma once
// What the interpreter needs of the script host running it, without knowing the host's
// class: the object scripts see as `interp.script`, and where a program's `package`
// declaration goes, and what becomes of a script whose call the work budget ended.
#include <string>

#include "runtime/Dynamic.h"

namespace hscriptBase {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual runtime::Object* hostObject() = 0;
  virtual runtime::Dynamic setPackagePath(const std::string& path) = 0;
  // Says why the budget ended a call of this script and counts it against the script.
  virtual void budgetEnded() = 0;
  // The name its lines give it, and its work is counted under, when the game calls it.
  virtual std::string budgetName() const = 0;
};

}  // namespace hscriptBase
