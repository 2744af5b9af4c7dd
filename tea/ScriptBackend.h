#pragma once
// What a script host does in one of its two modes. The plain mode runs the script's text
// on the host's own interpreter; the class mode hands the text to a class-mode host that
// keeps an instance of every script class and answers calls through them. The host
// keeps one of each and calls the one in use; class mode takes over when a script with
// classes loads while class support is on.
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/haxe/ds/StringMap.h"
#include "tea/ScriptCallResult.h"

namespace hscriptBase {
class Interp;
}

namespace tea {

class SScript;

class ScriptBackend {
 public:
  explicit ScriptBackend(SScript& host) : host_(host) {}
  virtual ~ScriptBackend();
  ScriptBackend(const ScriptBackend&) = delete;
  ScriptBackend& operator=(const ScriptBackend&) = delete;

  // The key the host is registered under once a file or text is loaded.
  virtual std::string registryKey() const = 0;
  // Runs the loaded text's top level; a text that does not parse is kept among the parse
  // failures instead of raised when keepParseErrors.
  virtual void execute(bool keepParseErrors) = 0;
  // Loads and runs more text under an origin (the host's clock read at the start of the
  // load); null when the host cannot run it.
  virtual SScript* doString(const std::string& text, const std::string& origin, double start) = 0;

  virtual void set(const std::string& name, const runtime::Dynamic& value) = 0;
  virtual runtime::Dynamic get(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;
  // False when nothing was removed.
  virtual bool unset(const std::string& name) = 0;
  // The interpreter whose locals the script sees now; null when none.
  virtual hscriptBase::Interp* currentInterp() const = 0;
  virtual void clear() = 0;
  // Calls a function of the script; `record` is the host's empty record, which a mode
  // may fill and return or replace with its own.
  virtual runtime::Ref<ScriptCallResult> call(const std::string& function, const runtime::Dynamic& args,
                                              runtime::Ref<ScriptCallResult> record) = 0;
  // The host's text form when it was loaded from no file.
  virtual std::string typeName() const = 0;
  virtual runtime::Dynamic packagePath() const = 0;

  // The class mode's state as the host reports it; a mode without classes has none.
  virtual bool exMode() const { return false; }
  virtual void listClasses(runtime::haxe::ds::StringMap&) const {}
  virtual runtime::Dynamic currentClass() const { return runtime::Dynamic(); }
  virtual runtime::Dynamic currentScriptClass() const { return runtime::Dynamic(); }
  virtual runtime::Dynamic currentSuperClass() const { return runtime::Dynamic(); }
  // Null when the mode has no classes to choose from.
  virtual runtime::Dynamic setCurrentClass(const runtime::Dynamic&) { return runtime::Dynamic(); }
  // Lets go of what the mode holds when the host is destroyed.
  virtual void destroy() {}

 protected:
  SScript& host_;
};

}  // namespace tea
