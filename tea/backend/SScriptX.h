#pragma once
// The class-mode host: loads a script text as a module of classes into a class-capable
// interpreter, creates one instance of every registered class, keeps one of them as the
// current class, and answers calls by calling the function on an instance.
#include <map>
#include <string>

#include "ex/InterpEx.h"
#include "ex/ScriptClass.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "tea/backend/ClassCallResult.h"

namespace tea {
class SScript;
}

namespace tea::backend {

class SScriptX : public runtime::Object {
  VORTA_CLASS(SScriptX)
  SScriptX(const std::string& scriptPath, SScript* owner);

  // Names every class-capable interpreter starts with (filled by hosts in class mode).
  static std::map<std::string, runtime::Dynamic>& sharedVariables();
  // The one shared empty list of a successful class call.
  static const runtime::Ref<runtime::Array>& NONE();

  SScriptX* doString(const std::string& code, const std::string* origin);
  runtime::Ref<ClassCallResult> callFunction(const std::string& func, const runtime::Dynamic& args,
                                             const std::string* className);
  void createClasses();
  void clearClasses();
  SScriptX* set(const std::string& key, const runtime::Dynamic& value);
  std::string set_currentClass(const std::string* name);
  runtime::Dynamic get_currentSuperClass() const;
  std::string toString() const override { return "[ex.SScriptX]"; }

  SScript* tea = nullptr;  // the owning host (not owned)
  runtime::Ref<ex::InterpEx> interpEX;
  // Class name to instance, in registry order.
  std::vector<std::pair<std::string, runtime::Ref<ex::ScriptClass>>> classes;
  std::optional<std::string> currentClass;
  runtime::Ref<ex::ScriptClass> currentScriptClass;
  std::string scriptFile;
  // Kept for scripts that name it; the host never sets it.
  runtime::Dynamic script;

 private:
  ex::ScriptClass* classNamed(const std::string& name) const;
};

}  // namespace tea::backend
