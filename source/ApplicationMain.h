#pragma once
// The process from its entry to the first screen: the build meta, the asset libraries
// and fonts, the one window, the root display object and the engine's event loop. An
// error that escapes a frame goes to the crash handler once start-up has installed it;
// before that the entry shows it in a plain "Error" box and ends with status -1.
#include <functional>

#include "runtime/Dynamic.h"

namespace lime::app {
class Application;
}

class ApplicationMain {
 public:
  // The process entry (from the generated main of the game binary).
  static int main(int argc, char** argv);
  // Builds the application and its window, starts the game and runs the loop; returns
  // the loop's exit code.
  static int create(const runtime::Dynamic& config = {});
  // Every library of ManifestResources loaded; a library that cannot be is traced.
  static void preload();
  // Once the window is ready: the root display object and the first screen.
  static void start();
  // The build meta: name, file, company, package, version and build number.
  static void setMeta(lime::app::Application& app);

  // The uncaught-error listener (Main's crash handler); empty until it is installed.
  static std::function<void(const runtime::Dynamic& error)> uncaughtError;
};
