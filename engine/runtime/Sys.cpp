/*
 * Gives scripts the clock, environment, arguments, working folder, sleeping and console output.
 * Sleep time and printed bytes are first put to the script limits, which may shorten the one or
 * drop the other. The C++ functions and the registered ones differ in one place: C++ code can
 * change the environment, while a script's putEnv always throws. The argument list is one shared
 * list that setArgs replaces and args reads.
 */
#include "runtime/Sys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptOutput.h"
#include "runtime/WorkBudget.h"
#include "runtime/ScriptError.h"
#include "runtime/haxe/ds/StringMap.h"

extern char** environ;

namespace runtime {

namespace {
// The list is built on first use, so it is ready even for a call made while other globals are
// being set up.
std::vector<std::string>& argList() {
  static std::vector<std::string> list;
  return list;
}
}  // namespace

double Sys::time() {
  using namespace std::chrono;
  // This is the wall clock, which can jump when the system time is set.
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double Sys::cpuTime() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::optional<std::string> Sys::getEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  // The value is copied out, because the pointer from getenv may stop being valid when the
  // environment changes.
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void Sys::putEnv(const std::string& name, const std::optional<std::string>& value) {
  // setenv and unsetenv reject such names only through a return value, which is not read below, so
  // they are caught here.
  if (name.empty() || name.find('=') != std::string::npos)
    throw ScriptError("Sys.putEnv: invalid variable name \"" + name + "\"");
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}

const std::vector<std::string>& Sys::args() { return argList(); }

// Skips the program's name when there is one; with argc 0 both ends are argv and the list becomes
// empty.
void Sys::setArgs(int argc, const char* const* argv) { argList().assign(argv + (argc > 0 ? 1 : 0), argv + argc); }

std::string Sys::getCwd() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  // The root folder already ends in a slash and keeps just that one.
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd;
}

void Sys::sleep(double seconds) {
  // A script's call may sleep only what is left of its work budget.
  seconds = WorkBudget::sleepAllowance(seconds);
  // Written as a negation so that NaN, for which every comparison is false, returns here too. It
  // follows the allowance, which may itself have left nothing.
  if (!(seconds > 0)) return;
  // Past about 292 years the wait no longer fits the clock's count of nanoseconds.
  constexpr double kLongest = 9e9;
  std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, kLongest)));
}

void Sys::print(const Dynamic& v) {
  std::string s = v.toString();
  // Refused text is dropped whole, not cut to fit.
  if (!ScriptOutput::allow(s.size())) return;
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

void Sys::println(const Dynamic& v) {
  // The line break is joined on first, so it counts towards the limit and goes out in the same
  // write.
  std::string s = v.toString() + "\n";
  if (!ScriptOutput::allow(s.size())) return;
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

}  // namespace runtime

VORTA_REGISTER_STATIC(runtime::Sys, "Sys") {
  using runtime::Dynamic;
  using runtime::Sys;
  b.staticMethod("time", &Sys::time)
      .staticMethod("cpuTime", &Sys::cpuTime)
      .staticMethod("getEnv",
                    [](const std::string& n) {
                      auto v = Sys::getEnv(n);
                      return v ? Dynamic(*v) : Dynamic();
                    })
      .staticMethod("putEnv",
                    // The environment reaches every program the game starts (PATH, LD_PRELOAD):
                    // not a script's to change.
                    [](const std::string& n, const Dynamic&) -> void {
                      throw runtime::ScriptError("Sys.putEnv: refused \"" + n +
                                                 "\": scripts may not change the game's environment");
                    })
      .staticMethod("environment",
                    [] {
                      auto map = runtime::make<runtime::haxe::ds::StringMap>();
                      // Checks e as well as *e, since environ itself can be null.
                      for (char** e = environ; e && *e; ++e) {
                        std::string_view entry(*e);
                        // Splits at the first '=', so a value may contain more of them: "A=b=c"
                        // gives "A" and "b=c".
                        size_t eq = entry.find('=');
                        if (eq != std::string_view::npos)
                          map->set(Dynamic(entry.substr(0, eq)), Dynamic(entry.substr(eq + 1)));
                      }
                      return map;
                    })
      .staticMethod("args", [] { return runtime::Array::from(Sys::args()); })
      .staticMethod("getCwd", &Sys::getCwd)
      .staticMethod("systemName", &Sys::systemName)
      .staticMethod("sleep", &Sys::sleep)
      .staticMethod("print", &Sys::print)
      .staticMethod("println", &Sys::println);
}
