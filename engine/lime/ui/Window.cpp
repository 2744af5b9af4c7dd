/*
 * Forwards window calls from the engine and scripts to the one Backend instance. Size, position
 * and fullscreen state are asked of the backend on each call, so no copy here can fall behind the
 * real window. Title and focus flag live in the object instead, and the opening attributes stay as
 * given at construction. The registration at the end builds the one-axis script setters from
 * resize and move.
 */
#include "lime/ui/Window.h"

#include "lime/app/Backend.h"
#include "runtime/ClassBuilder.h"

namespace lime::ui {

using app::Backend;

Window::Window(const WindowAttributes& attributes) : attributes_(attributes), title_(attributes.title) {}

void Window::setTitle(const std::string& title) {
  // getTitle answers from this copy and never asks the backend, so both must be set together.
  // attributes_.title keeps the opening title.
  title_ = title;
  Backend::instance().setTitle(title);
}

bool Window::getFullscreen() const { return Backend::instance().fullscreen(); }
void Window::setFullscreen(bool on) { Backend::instance().setFullscreen(on); }

int Window::getWidth() const {
  int w, h;
  Backend::instance().windowSize(w, h);
  return w;
}

int Window::getHeight() const {
  int w, h;
  Backend::instance().windowSize(w, h);
  return h;
}

void Window::resize(int width, int height) { Backend::instance().resizeWindow(width, height); }

int Window::getX() const {
  int x, y;
  Backend::instance().windowPosition(x, y);
  return x;
}

int Window::getY() const {
  int x, y;
  Backend::instance().windowPosition(x, y);
  return y;
}

void Window::move(int x, int y) { Backend::instance().moveWindow(x, y); }

void Window::alert(const std::string& message, const std::string& title) {
  // The backend takes the title first, the reverse of this method's order; both are strings, so a
  // swap would still compile.
  Backend::instance().showMessageBox(title, message);
}

void Window::close() { Backend::instance().closeWindow(); }

}  // namespace lime::ui

VORTA_REGISTER(lime::ui::Window, "lime.ui.Window", runtime::Object) {
  using lime::ui::Window;
  // Setting one axis reads the other back and sends both: on a 1280x720 window, width = 800 calls
  // resize(800, 720). "focused" has no setter, so scripts can only read it.
  b.prop("title", &Window::getTitle, &Window::setTitle)
      .prop("fullscreen", &Window::getFullscreen, &Window::setFullscreen)
      .prop("width", &Window::getWidth, [](Window& w, int v) { w.resize(v, w.getHeight()); })
      .prop("height", &Window::getHeight, [](Window& w, int v) { w.resize(w.getWidth(), v); })
      .prop("x", &Window::getX, [](Window& w, int v) { w.move(v, w.getY()); })
      .prop("y", &Window::getY, [](Window& w, int v) { w.move(w.getX(), v); })
      .prop("focused", &Window::hasFocus)
      .method("resize", &Window::resize)
      .method("move", &Window::move)
      .method("alert", &Window::alert)
      .method("close", &Window::close);
}
