#pragma once
// How the play state asks its scripts: one named hook called on every Lua script in
// start order, then on every interpreted script that defines it, the answers combined
// into one result. Five marker strings let a script end a pass or ask the caller to skip
// its default action. Nothing a script does here throws into the game.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Array.h"

namespace states {

class HookDispatch {
 public:
  // What the passes need besides the script lists.
  struct Options {
    runtime::Ref<runtime::ArrayBase> args;
    bool ignoreStops = false;
    std::vector<std::string> exclusions;
    // Null: only the continue marker is excluded.
    runtime::Ref<runtime::ArrayBase> excludeValues;
  };
  // Shows one red error line on the play state's debug list.
  using ErrorLine = std::function<void(const std::string& text)>;

  static runtime::Dynamic callOnLuas(runtime::ArrayBase* luas, const std::string& hook, const Options& options);
  static runtime::Dynamic callOnHScript(runtime::ArrayBase* hscripts, const std::string& hook, const Options& options,
                                        const ErrorLine& error);
  static runtime::Dynamic callOnScripts(runtime::ArrayBase* luas, runtime::ArrayBase* hscripts, const std::string& hook,
                                        const Options& options, const ErrorLine& error);
  // Sets a variable on every script of the list whose name field (scriptName / origin)
  // is not excluded.
  static void setOn(runtime::ArrayBase* scripts, const char* nameField, const std::string& name,
                    const runtime::Dynamic& value, const std::vector<std::string>& exclusions);
  // The text of a message up to its first line break.
  static std::string firstLine(const std::string& message);
};

}  // namespace states
