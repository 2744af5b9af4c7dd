/*
 * Holds the process-wide arguments, entry point and start time, and gives scripts the arguments,
 * the timer and a way to quit. Until init has run the argument list is empty, so parseArguments
 * has nothing to apply. One entry point is held: a later registration replaces it, and running
 * without one returns 1.
 */
#include "lime/system/System.h"

#include <chrono>
#include <cstdlib>

#include "lime/app/Application.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace lime::system {

namespace {
// Built on the first call, so static initializers in other source files can already use it;
// entry() works the same way.
std::vector<std::string>& args() {
  static std::vector<std::string> a;
  return a;
}
struct EntryPoint {
  std::string name;
  std::function<int()> fn;
};
EntryPoint& entry() {
  static EntryPoint e;
  return e;
}
// Taken during static initialization; the steady clock keeps getTimer from jumping when the system
// time is changed.
const auto startTime = std::chrono::steady_clock::now();
}  // namespace

void System::init(int argc, char** argv) {
  args().clear();
  for (int i = 1; i < argc; ++i) args().emplace_back(argv[i]);
}

const std::vector<std::string>& System::arguments() { return args(); }

void System::parseArguments(ui::WindowAttributes& attributes) { attributes.applyArguments(args()); }

void System::registerEntryPoint(const std::string& name, std::function<int()> fn) { entry() = {name, std::move(fn)}; }

int System::runEntryPoint() {
  if (!entry().fn) {
    runtime::trace("no entry point registered");
    return 1;
  }
  return entry().fn();
}

int System::getTimer() {
  auto d = std::chrono::steady_clock::now() - startTime;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void System::exit(int code) { std::exit(code); }

}  // namespace lime::system

VORTA_REGISTER_STATIC(lime::system::System, "lime.system.System") {
  using lime::system::System;
  b.staticProp("arguments",
               [] {
                 // Each read builds a new array, so a script that changes it leaves the recorded
                 // arguments as they were.
                 auto list = runtime::make<runtime::Array>();
                 for (const auto& a : System::arguments()) list->push(runtime::Dynamic(a));
                 return runtime::Dynamic(list);
               })
      .staticMethod("getTimer", &System::getTimer)
      // A script quitting ends the game the normal way (main loop done, saves written),
      // not from inside its own call.
      .staticMethod("exit", [](int code) {
        if (auto* app = lime::app::Application::current())
          app->quit(code);
        else
          System::exit(code);
      });
}
