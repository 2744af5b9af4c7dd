#pragma once
// The platform below the engine: the real SDL2 window with an OpenGL 2.1 context, or
// the headless backend tests run on (no window, no GL, a virtual clock, injected
// events). Everything above this interface is shared by both.
#include <memory>
#include <string>
#include <vector>

#include "lime/app/InputEvent.h"
#include "lime/ui/WindowAttributes.h"

namespace lime::app {

class Backend {
 public:
  virtual ~Backend() = default;

  // The backend of this process: VORTA_BACKEND=headless picks the headless one,
  // anything else the SDL one. Created on first use.
  static Backend& instance();
  // Replaces the process backend (tests that need a real window next to headless ones)
  // and hands back the one it replaced, so it can be put back later.
  static std::unique_ptr<Backend> install(std::unique_ptr<Backend> backend);

  virtual bool isHeadless() const = 0;

  // Window. openWindow returns false when no window could be made (the reason is traced).
  virtual bool openWindow(const ui::WindowAttributes& attributes) = 0;
  virtual void closeWindow() = 0;
  virtual bool hasWindow() const = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  virtual void windowSize(int& width, int& height) const = 0;
  // Size of the GL drawable in pixels (differs from windowSize on high-density screens).
  virtual void drawableSize(int& width, int& height) const { windowSize(width, height); }
  virtual void resizeWindow(int width, int height) = 0;
  virtual void moveWindow(int x, int y) = 0;
  virtual void windowPosition(int& x, int& y) const = 0;
  virtual void swapBuffers() = 0;
  // Brings the window forward with the keyboard focus, as when a dialog of the game's
  // own has closed (with no window manager nobody else gives it back).
  virtual void takeFocus() {}

  // Appends the events that arrived since the last call.
  virtual void pollEvents(std::vector<InputEvent>& out) = 0;
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  virtual void setCursorVisible(bool visible) = 0;

  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(const std::string& text) = 0;
  // A blocking alert; the headless backend writes it to standard error.
  virtual void showMessageBox(const std::string& title, const std::string& message) = 0;

  // Monotonic seconds, and a sleep until a time on that clock (no busy waiting).
  virtual double now() const = 0;
  virtual void sleepUntil(double time) = 0;
};

}  // namespace lime::app
