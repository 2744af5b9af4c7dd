#pragma once
// The class mode of a script host: the class-mode host (SScriptX) holds the script's
// classes, their instances and their own interpreter; calls go to the current class.
#include "runtime/Object.h"
#include "tea/ScriptBackend.h"
#include "tea/backend/SScriptX.h"

namespace tea {

class ClassBackend : public ScriptBackend {
 public:
  using ScriptBackend::ScriptBackend;

  std::string registryKey() const override;
  // The class-mode host ran the text when it loaded it.
  void execute(bool) override {}
  SScript* doString(const std::string& text, const std::string& origin, double start) override;
  void set(const std::string& name, const runtime::Dynamic& value) override;
  runtime::Dynamic get(const std::string& name) override;
  bool exists(const std::string& name) override;
  bool unset(const std::string& name) override;
  hscriptBase::Interp* currentInterp() const override;
  void clear() override;
  runtime::Ref<ScriptCallResult> call(const std::string& function, const runtime::Dynamic& args,
                                      runtime::Ref<ScriptCallResult> record) override;
  std::string typeName() const override { return "[SScriptX SScriptX]"; }
  runtime::Dynamic packagePath() const override;

  bool exMode() const override { return true; }
  void listClasses(runtime::haxe::ds::StringMap& out) const override;
  runtime::Dynamic currentClass() const override;
  runtime::Dynamic currentScriptClass() const override;
  runtime::Dynamic currentSuperClass() const override;
  runtime::Dynamic setCurrentClass(const runtime::Dynamic& name) override;
  void destroy() override;

  // The class-mode host; set while this mode is in use.
  runtime::Ref<backend::SScriptX> x;
};

}  // namespace tea
