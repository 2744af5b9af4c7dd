#pragma once
// The language's Sys class, without any member that starts a process or ends this one:
// scripts must not run programs.
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Sys {
 public:
  // Seconds since 1970, with a fraction.
  static double time();
  // Processor time used, in seconds.
  static double cpuTime();
  static std::optional<std::string> getEnv(const std::string& name);
  // A null value removes the variable.
  static void putEnv(const std::string& name, const std::optional<std::string>& value);
  // The program's arguments after its name (set by main).
  static const std::vector<std::string>& args();
  static void setArgs(int argc, const char* const* argv);
  // The working folder, with a trailing slash.
  static std::string getCwd();
  static std::string systemName() { return "Linux"; }
  // Negative or NaN waits nothing.
  static void sleep(double seconds);
  static void print(const Dynamic& v);
  static void println(const Dynamic& v);
};

}  // namespace runtime
