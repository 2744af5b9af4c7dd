#pragma once
// The --run side of script-tool.
#include <string>
#include <vector>

class RunCommand {
 public:
  // Arguments after "--run": FILE [FUNCTION [ARGS-AS-JSON]]. Returns the exit code.
  static int run(const std::vector<std::string>& args);
};
