#pragma once
// The interpreter of class mode: loads modules of class declarations into the
// process-wide registry, creates script-class instances, and lets code running inside
// an instance see its members, its super-class object, and its module's package and
// imports.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ex/ClassDecl.h"
#include "hscriptBase/Interp.h"
#include "runtime/haxe/ds/StringMap.h"

namespace ex {

class ScriptClass;

class InterpEx : public hscriptBase::Interp {
  VORTA_CLASS(InterpEx)
  // proxy: the instance this interpreter works for (null for the class-mode host's own);
  // registered interpreters are listed in interps() and receive the shared variables.
  explicit InterpEx(ScriptClass* proxy = nullptr, bool registered = true);
  ~InterpEx() override;

  // The registry of declared classes, by full name, in registration order.
  static void registerScriptClass(runtime::Ref<ClassDecl> decl);
  static runtime::Ref<ClassDecl> findScriptClassDescriptor(const std::string& name);
  static std::vector<std::string> scriptClassNames();
  // The live registered interpreters (an interpreter leaves the list when it goes away).
  static std::vector<InterpEx*>& interps();
  // Names every new registered interpreter starts with (the class-mode host's shared
  // variables; the host fills them).
  static std::map<std::string, runtime::Dynamic>& sharedVariables();

  // Parses a module with `origin` and registers its classes; parse errors pass through.
  void addModule(const std::string& text);
  void registerModule(const hscriptBase::Module& module);
  // A new script-class instance of that name, or null.
  runtime::Ref<ScriptClass> createScriptClassInstance(const std::string& name, runtime::Args args);

  runtime::Dynamic posInfos() override;
  runtime::Dynamic assign(hscriptBase::ExprId target, hscriptBase::ExprId value) override;
  runtime::Dynamic resolve(hscriptBase::Symbol name) override;
  runtime::Dynamic get(const runtime::Dynamic& o, hscriptBase::Symbol field) override;
  runtime::Dynamic set(const runtime::Dynamic& o, hscriptBase::Symbol field, const runtime::Dynamic& value) override;
  runtime::Dynamic fcall(const runtime::Dynamic& o, hscriptBase::Symbol field, runtime::Args args) override;
  runtime::Dynamic call(const runtime::Dynamic& receiver, const runtime::Dynamic& fn, runtime::Args args) override;
  runtime::Dynamic cnew(hscriptBase::Symbol className, runtime::Args args) override;

  std::optional<std::string> pkg;
  ScriptClass* proxy = nullptr;  // not owned: the instance owns this interpreter
  std::string origin = "SScriptX";
  runtime::Dynamic nextCallObject;
  // Kept for scripts that use it by name; nothing here reads it.
  runtime::Ref<runtime::haxe::ds::StringMap> changedClasses = runtime::make<runtime::haxe::ds::StringMap>();

 private:
  bool registered_;
};

}  // namespace ex
