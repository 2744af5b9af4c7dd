#pragma once
// The host of one interpreted script: owns its interpreter and parser, loads the text
// from an asset, a file or the text itself, runs it, and lets the game set, read and
// call the script's names. Every live host is in the process-wide registry `global`
// under its file path (or text). After destroy() every operation does nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hscriptBase/Interp.h"
#include "hscriptBase/ParserObject.h"
#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/WorkBudget.h"
#include "runtime/haxe/ds/StringMap.h"
#include "tea/ScriptCallResult.h"

namespace tea {

namespace backend {
class SScriptX;
}
class ScriptBackend;
class PlainBackend;
class ClassBackend;

class SScript : public runtime::Object, public hscriptBase::ScriptHost {
  VORTA_CLASS(SScript)
  explicit SScript(const std::string& scriptPath = "", bool preset = true, bool startExecute = true);
  ~SScript() override;

  // Process-wide tables.
  static runtime::Ref<runtime::haxe::ds::StringMap>& global();
  static runtime::Ref<runtime::haxe::ds::StringMap>& globalVariables();
  static runtime::Ref<runtime::haxe::ds::StringMap>& superClassInstances();
  // The compile defines (shared with the parser's #if); filled by the first host.
  static std::map<std::string, std::string>& defines();
  static bool definesLoaded();
  // Fills the defines that #if sections test, once; every parser of a script reads them.
  static void loadDefines();
  static std::optional<bool>& defaultTypeCheck();
  static std::optional<bool>& defaultClassSupport();
  static std::optional<bool> set_defaultTypeCheck(std::optional<bool> value);
  static std::optional<bool> set_defaultClassSupport(std::optional<bool> value);
  // Text counts as blank when it is one line feed, carriage return or tab (optionally
  // followed by a final line feed).
  static bool isBlank(const std::string& text);
  // A host, already run, for every file of the folder ending with one of the extensions.
  static std::vector<runtime::Ref<SScript>> listScripts(std::string path, std::vector<std::string> extensions = {});

  // The text of a script named by path: an asset's text, else the file's content. False
  // when the path names neither (then it is script text itself).
  static bool readSource(const std::string& path, std::string& text);

  // Loading and running.
  virtual void preset();
  void doFile(const std::string& scriptPath);
  SScript* doString(const std::string& text, const std::string& origin = "");
  void execute();
  // As execute, but a text that does not parse is kept in parsingExceptions (for the
  // owner to report as a loading error) instead of raised; errors of the run still are.
  void executeKeepingParseErrors();

  // Variables and calls.
  SScript* set(const runtime::Dynamic& key, const runtime::Dynamic& obj);
  runtime::Dynamic get(const std::string& name);
  bool exists(const std::string& name);
  SScript* unset(const std::string& name);
  SScript* setClass(const runtime::Dynamic& cls);
  SScript* setClassString(const std::string& dotted);
  runtime::Dynamic locals();
  SScript* clear();
  // Never throws for a script failure: the record holds the failures.
  runtime::Ref<ScriptCallResult> call(const runtime::Dynamic& func, const runtime::Dynamic& args = {});
  virtual void destroy();

  runtime::Dynamic setPackagePath(const std::string& p) override;
  runtime::Object* hostObject() override { return this; }
  // Its hooks and the functions it handed the game alike: at the third it is destroyed.
  void budgetEnded() override;
  std::string budgetName() const override { return originName(); }
  runtime::Dynamic set_customOrigin(const std::string& value);
  runtime::Dynamic get_variables();
  std::string toString() const override;
  bool destroyed() const { return destroyed_; }

  // Fields, reachable by name.
  std::string customOrigin;
  runtime::Dynamic returnValue;
  bool typeCheck = false;
  bool classSupport = false;
  double lastReportedTime = -1;
  double lastReportedCallTime = -1;
  runtime::Ref<runtime::Array> notAllowedClasses;
  runtime::Ref<hscriptBase::Interp> interp;
  // The script-visible parser object; its parser reads every text of this host.
  runtime::Ref<hscriptBase::ParserObject> parser;
  std::string script;
  bool active = true;
  std::string scriptFile;
  bool traces = false;
  bool debugTraces = false;
  std::string packagePath;
  runtime::Ref<runtime::Array> parsingExceptions;
  // The class-mode host, once class mode took over (only with classSupport on); null in
  // the plain mode. Setting one switches to class mode, null back to the plain mode.
  runtime::Ref<backend::SScriptX> scriptX() const;
  void setScriptX(runtime::Ref<backend::SScriptX> x);
  // Calls of this script the work budget ended; at three it is destroyed.
  runtime::WorkBudget::Strikes strikes;

  // Class mode, as the host reports it.
  bool exMode() const;
  runtime::Dynamic classes() const;
  runtime::Dynamic currentClass() const;
  runtime::Dynamic currentScriptClass() const;
  runtime::Dynamic currentSuperClass() const;
  runtime::Dynamic get_packagePath() const;
  runtime::Dynamic set_currentClass(const runtime::Dynamic& name);

 protected:
  // The name what the script holds is counted under.
  virtual std::string memoryName() const;

 private:
  friend class PlainBackend;
  friend class ClassBackend;

  static double now();
  // Sets one option on every registered script and runs again each one whose code is
  // not running now (the script that set the default keeps running as it was).
  static void setOnEveryScript(bool SScript::*flag, bool value);
  // The key this host is registered under, and whether the registry holds this host there.
  void registerAs(const std::string& key);
  void unregister(const std::string& key);
  std::string origin() const;
  // The same, held by the host (or a constant) for as long as its text does not change.
  const std::string& originName() const;
  std::shared_ptr<hscriptBase::Tree> parseScript(const std::string& origin);
  void runText(const std::string& origin);
  // Hands a path or text to the class-mode host (classSupport on).
  void loadClassMode(const std::string& pathOrText);
  // Parses (parse gives null after a kept parse error) and runs the top level, both under
  // one work budget.
  void runTree(const std::function<std::shared_ptr<hscriptBase::Tree>()>& parse, const std::string& org);
  void keepException(const std::string& text);
  void traceIf(const std::string& line) const;
  void traceTiming() const;
  // After a call: the budget's end if it came, the script's heap counted, and the
  // script switched off when it holds too much.
  void endOfCall(const runtime::WorkBudget::Call& budget, std::size_t chargedBefore);

  // The two modes; backend_ is the one in use.
  std::unique_ptr<PlainBackend> plain_;
  std::unique_ptr<ClassBackend> classMode_;
  ScriptBackend* backend_ = nullptr;
  bool destroyed_ = false;
  // How many runs of this host's code are on the stack: a default set from inside a
  // script must not run that script again (it would set the default again, for ever).
  int running_ = 0;
  struct Running {
    SScript& host;
    explicit Running(SScript& h) : host(h) { ++host.running_; }
    ~Running() { --host.running_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  };
};

}  // namespace tea
