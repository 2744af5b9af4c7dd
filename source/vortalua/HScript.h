#pragma once
// One running interpreted script of the play state, or the one a Lua script owns: the
// script host with the game's classes, functions and values preset, an origin name its
// messages start with, and the calls that turn a failure into an on-screen line.
//
// Creation is two steps so nothing half-built is left registered: the constructor only
// loads the text and enters the registry; start() presets and runs the top level, and a
// failure there destroys the script (leaving the registry) before the error goes on.
#include <memory>
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Function.h"
#include "tea/SScript.h"

namespace vortalua {

class BopkinLua;
class FunctionTable;

class HScript : public tea::SScript {
  VORTA_CLASS(HScript)
  HScript(BopkinLua* parent, const std::string& source);
  ~HScript() override;

  // Built, preset and run; a parse error or an error of the top level is raised after
  // the script has been destroyed.
  static runtime::Ref<HScript> create(BopkinLua* parent, const std::string& source);
  // A script file of the play state: as create, but a text that does not parse is kept in
  // parsingExceptions for the caller to report, with the script left for it to destroy.
  static runtime::Ref<HScript> load(const std::string& file);
  void start(bool keepParseErrors = false);

  void preset() override;
  void destroy() override;
  // A Lua script's interpreted code is counted apart from its Lua heap.
  std::string memoryName() const override;
  // The interpreted code of a Lua script is that script's: named after it, and its
  // ended calls count against it.
  std::string budgetName() const override;
  void budgetEnded() override;

  // Calls a function the script defines; failures are reported and give null.
  runtime::Ref<tea::ScriptCallResult> executeCode(const runtime::Dynamic& func, const runtime::Dynamic& args);
  // Calls without a check or a message; the record as the host gives it.
  runtime::Ref<tea::ScriptCallResult> executeFunction(const runtime::Dynamic& func, const runtime::Dynamic& args);

  // The Lua functions that run interpreted code, on one Lua script.
  static void implement(FunctionTable& table);
  // The longest code runHaxeCode takes.
  static constexpr std::size_t kMaxCodeBytes = std::size_t(1) << 20;
  static void initHaxeModule(BopkinLua& lua);
  static void initHaxeModuleCode(BopkinLua& lua, const std::string& code);

  // The owning Lua script; cleared when either side ends, so it never dangles.
  BopkinLua* parentLua = nullptr;
  runtime::Dynamic origin;

 private:
  // Reports one failure in red: forced for play-state scripts, under the parent's debug
  // switch for a Lua script's own.
  void report(const std::string& text) const;
  void presetFunctions();
  void presetDisplayList();
  // Interpreted functions handed to Lua by this script, taken back when it ends.
  void forgetCallbacks();

  // Shared with the functions this script hands out: empty once the script is gone.
  std::shared_ptr<HScript*> alive_;
  std::vector<runtime::Ref<runtime::Function>> givenToLua_;
};

}  // namespace vortalua
