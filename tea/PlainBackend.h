#pragma once
// The plain mode of a script host: the script's text runs on the host's interpreter,
// whose variables are the script's names.
#include <optional>

#include "tea/ScriptBackend.h"

namespace tea {

class PlainBackend : public ScriptBackend {
 public:
  using ScriptBackend::ScriptBackend;

  std::string registryKey() const override;
  void execute(bool keepParseErrors) override;
  SScript* doString(const std::string& text, const std::string& origin, double start) override;
  void set(const std::string& name, const runtime::Dynamic& value) override;
  runtime::Dynamic get(const std::string& name) override;
  bool exists(const std::string& name) override;
  bool unset(const std::string& name) override;
  hscriptBase::Interp* currentInterp() const override;
  void clear() override;
  runtime::Ref<ScriptCallResult> call(const std::string& function, const runtime::Dynamic& args,
                                      runtime::Ref<ScriptCallResult> record) override;
  std::string typeName() const override { return "[SScript SScript]"; }
  runtime::Dynamic packagePath() const override;

 private:
  // The line a name operation traces on a host that cannot run.
  const char* unusableLine() const;
  // What the name holds in the script (a local first), or nothing; needs an interpreter.
  std::optional<runtime::Dynamic> find(const std::string& name) const;
};

}  // namespace tea
