#include "lime/app/Application.h"

#include <cstdlib>
#include <vector>

#include "lime/app/Backend.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/WorkBudget.h"

namespace lime::app {

namespace {
Application* currentApp = nullptr;

int quitAfterFrames() {
  const char* v = std::getenv("VORTA_QUIT_AFTER_FRAMES");
  if (!v) return 0;
  int n = std::atoi(v);
  return n > 0 ? n : 0;
}
}  // namespace

Application::Application() {
  if (!currentApp) currentApp = this;
}

Application::~Application() {
  if (currentApp == this) currentApp = nullptr;
}

Application* Application::current() { return currentApp; }

ui::Window* Application::createWindow(const ui::WindowAttributes& attributes) {
  if (window_) return window_.get();
  if (!Backend::instance().openWindow(attributes)) return nullptr;
  window_ = runtime::make<ui::Window>(attributes);
  frameRate_ = attributes.frameRate > 0 ? attributes.frameRate : 60;
  return window_.get();
}

void Application::setFrameRate(int fps) { frameRate_ = fps > 0 ? fps : 1; }

std::string Application::metaValue(const std::string& key) const {
  auto it = meta.find(key);
  return it == meta.end() ? std::string() : it->second;
}

void Application::quit(int code) {
  exitCode_ = code;
  quit_ = true;
}

bool Application::runFrame(double seconds) {
  Backend& backend = Backend::instance();
  std::vector<InputEvent> events;
  backend.pollEvents(events);
  for (const InputEvent& e : events) {
    if (e.type == InputEvent::Type::Quit) quit_ = true;
    if (module_) module_->onEvent(e);
  }
  if (quit_) return false;
  if (module_) module_->onFrame(seconds);
  if (window_) backend.swapBuffers();
  ++frames_;
  return !quit_;
}

int Application::exec() {
  Backend& backend = Backend::instance();
  const int limit = quitAfterFrames();
  double last = backend.now();
  double deadline = last;
  // Closing the game from outside ends the loop like the window's close button, so
  // the saves are written; a script running then is ended by its work budget.
  runtime::WorkBudget::catchStopSignals();
  while (!quit_) {
    if (runtime::WorkBudget::stopRequested()) {
      runtime::WorkBudget::closing();
      break;
    }
    double start = backend.now();
    if (!runFrame(start - last)) break;
    last = start;
    if (limit > 0 && frames_ >= limit) break;
    // Sleep to the next frame boundary. When a frame ran long, start counting afresh
    // rather than racing to catch up.
    const double period = 1.0 / frameRate_;
    deadline += period;
    double after = backend.now();
    if (after > deadline + period) deadline = after;
    backend.sleepUntil(deadline);
  }
  // The window stays open: whoever drew into it lets go of its GL objects first and
  // then closes it (FlxGame::run).
  return exitCode_;
}

}  // namespace lime::app

VORTA_REGISTER(lime::app::Application, "lime.app.Application", runtime::Object) {
  using lime::app::Application;
  b.staticProp("current", [] { return runtime::Dynamic(static_cast<runtime::Object*>(Application::current())); })
      .prop("window", [](Application& a) { return runtime::Dynamic(static_cast<runtime::Object*>(a.window())); })
      .prop("frameRate", &Application::frameRate, &Application::setFrameRate)
      .prop("meta",
            [](Application& a) {
              // Scripts read build values by key; a fresh record keeps the C++ map the
              // only copy that matters.
              auto rec = runtime::make<runtime::Anon>();
              for (auto& [k, v] : a.meta) rec->setField(k, runtime::Dynamic(v));
              return runtime::Dynamic(rec);
            })
      .method("exit", [](Application& a, int code) { a.quit(code); });
}
