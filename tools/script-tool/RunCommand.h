#pragma once
// The --run side of script-tool: loads a script file through the script host as the play
// state's host does (defines, the host's presets, then the run, whose errors reach us),
// prints every trace line as it happens, then calls FUNCTION with the JSON array of
// arguments and prints the call result's value in the language's string form or its
// error texts. Exit code 1 on a load or call failure, 2 on a usage error. A run goes to
// its end unless the game's limits for mod scripts are asked for.
#include <string>
#include <vector>

class RunCommand {
 public:
  // Arguments after "--run": FILE [FUNCTION [ARGS-AS-JSON]]. Returns the exit code.
  static int run(const std::vector<std::string>& args, bool gameLimits);

 private:
  // Loads the build's other libraries (engine, game) next to the script library, so
  // their classes register and scripts reach them by name.
  static void loadLayers();
  // Lifts the game's limits for mod scripts: the modder's own run goes to its end.
  static void liftLimits();
};
