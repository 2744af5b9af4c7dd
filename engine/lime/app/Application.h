#pragma once
// The application: owns the one window and runs the event loop at the window's frame
// rate, sleeping between frames (vertical sync is off, so pacing is ours).
#include <map>
#include <string>

#include "lime/app/IModule.h"
#include "lime/ui/Window.h"
#include "runtime/Object.h"
#include "runtime/ClassMacros.h"
#include "runtime/Ref.h"

namespace lime::app {

class Application : public runtime::Object {
  VORTA_CLASS(Application)

  Application();
  ~Application() override;

  // The running application (null before one is made).
  static Application* current();

  // Opens the window from the attributes. Returns the window (null when none opened).
  ui::Window* createWindow(const ui::WindowAttributes& attributes);
  ui::Window* window() const { return window_.get(); }

  void setModule(IModule* module) { module_ = module; }
  IModule* module() const { return module_; }

  // Runs frames until quit() or the window closes; returns the exit code. The window
  // is left open (its GL context with it) for the caller to close.
  // VORTA_QUIT_AFTER_FRAMES=N ends the loop with code 0 after N frames.
  int exec();
  // One pass of the loop without pacing: poll events, hand them to the module, run one
  // frame with the given seconds. Returns false once the application should stop.
  bool runFrame(double seconds);
  void quit(int code = 0);
  bool quitting() const { return quit_; }
  int frameCount() const { return frames_; }

  // Target frames per second of the loop.
  int frameRate() const { return frameRate_; }
  void setFrameRate(int fps);

  // Build values ("company", "file", "version", ...).
  std::map<std::string, std::string> meta;
  std::string metaValue(const std::string& key) const;

 private:
  runtime::Ref<ui::Window> window_;
  IModule* module_ = nullptr;
  int frameRate_ = 60;
  int frames_ = 0;
  int exitCode_ = 0;
  bool quit_ = false;
};

}  // namespace lime::app
