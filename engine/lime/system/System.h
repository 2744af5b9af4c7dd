#pragma once
// Process entry and arguments.
#include <functional>
#include <string>
#include <vector>

#include "lime/ui/WindowAttributes.h"
#include "runtime/ClassMacros.h"

namespace lime::system {

class System {
 public:
  // Records the process arguments (without the program name). Called from main.
  static void init(int argc, char** argv);
  static const std::vector<std::string>& arguments();
  // Applies the recorded "--window-" arguments to the attributes.
  static void parseArguments(ui::WindowAttributes& attributes);
  // Registers the game's entry point under its name; runEntryPoint calls it.
  static void registerEntryPoint(const std::string& name, std::function<int()> entry);
  static int runEntryPoint();
  // Milliseconds since start-up.
  static int getTimer();
  static void exit(int code);
};

}  // namespace lime::system
