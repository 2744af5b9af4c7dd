#include "lime/app/SdlBackend.h"

#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Trace.h"

// Last: Xlib's macros (None, Bool, Status...) would clash with names above.
#include <X11/Xlib.h>

namespace lime::app {

namespace {

// Why no window could be shown: no display named at all, or one named that did not
// answer (a server that is not running, or not ours to use).
std::string noDisplay() {
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string named;
  if (x11 && *x11) named = std::string("display \"") + x11 + "\" (DISPLAY)";
  if (wayland && *wayland)
    named += (named.empty() ? "" : " or ") + std::string("display \"") + wayland + "\" (WAYLAND_DISPLAY)";
  if (named.empty()) return "no display: set DISPLAY, or VORTA_BACKEND=headless\n";
  return "no display: could not open " + named + "; is it running? Or set VORTA_BACKEND=headless\n";
}

GamepadModel modelOf(SDL_GameController* pad) {
#if SDL_VERSION_ATLEAST(2, 0, 12)
  switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
#if SDL_VERSION_ATLEAST(2, 0, 14)
    case SDL_CONTROLLER_TYPE_PS5:
#endif
      return GamepadModel::PS4;
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return GamepadModel::XInput;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
      return GamepadModel::Switch;
    default:
      break;
  }
#endif
  return GamepadModel::Unknown;
}

double axisValue(Sint16 v) { return v < 0 ? v / 32768.0 : v / 32767.0; }

// The X server went away under the game (killed, or the session ended). Every later X,
// SDL or GL call would wait on the dead connection for ever, so nothing is torn down:
// the quick-exit handlers write the saves and the process ends at once. Xlib calls this
// inside whichever of our calls found the connection broken, never from a signal.
int onDisplayLost(Display* display) {
  runtime::trace(std::string("The display ") + DisplayString(display) + " went away; the game ends");
  std::fflush(nullptr);
  std::quick_exit(SdlBackend::kDisplayLostStatus);
}

}  // namespace

SdlBackend::SdlBackend() {
  // Game controllers and events work without video; video starts with the window.
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    runtime::trace(std::string("SDL could not start: ") + SDL_GetError());
}

// Only what this backend started is stopped: SDL counts each start, and another backend
// in the process (a window set aside while another is shown) keeps its own going.
SdlBackend::~SdlBackend() {
  closeWindow();
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  controllers_.clear();
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool SdlBackend::openWindow(const ui::WindowAttributes& a) {
  if (window_) return true;
  if (!videoReady_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      runtime::trace(std::string("no video device: ") + SDL_GetError());
      std::fputs(noDisplay().c_str(), stderr);
      return false;
    }
    // Without a display SDL falls back to a driver that shows nothing, and the game
    // would run unseen for ever. Only a driver asked for by name may be such a one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      std::fputs(noDisplay().c_str(), stderr);
      return false;
    }
    videoReady_ = true;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  if (a.antialiasing > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.antialiasing);
  }
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
  if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = a.x < 0 ? SDL_WINDOWPOS_CENTERED : a.x;
  int y = a.y < 0 ? SDL_WINDOWPOS_CENTERED : a.y;
  window_ = SDL_CreateWindow(a.title.c_str(), x, y, a.width, a.height, flags);
  if (!window_) {
    runtime::trace(std::string("could not open the window: ") + SDL_GetError());
    return false;
  }
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    runtime::trace(std::string("no OpenGL 2.1 context: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, glContext_);
  SDL_GL_SetSwapInterval(a.vsync ? 1 : 0);
  // Set once the window is up, so that it replaces SDL's and Xlib's own (which call exit()
  // and then hang in the teardown).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(&onDisplayLost);
  return true;
}

void SdlBackend::closeWindow() {
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  glContext_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlBackend::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlBackend::takeFocus() {
  if (!window_) return;
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
}

void SdlBackend::setFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlBackend::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::windowSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void SdlBackend::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlBackend::resizeWindow(int width, int height) {
  if (window_ && width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void SdlBackend::moveWindow(int x, int y) {
  if (window_) SDL_SetWindowPosition(window_, x, y);
}

void SdlBackend::windowPosition(int& x, int& y) const {
  x = y = 0;
  if (window_) SDL_GetWindowPosition(window_, &x, &y);
}

void SdlBackend::swapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void SdlBackend::openController(int deviceIndex, std::vector<InputEvent>& out) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (controllers_.count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  controllers_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  out.push_back({.type = InputEvent::Type::GamepadAdded,
                 .code = static_cast<int>(modelOf(pad)),
                 .device = id,
                 .text = name ? name : "",
                 .time = now()});
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent ev;
    // SDL stamps each event (milliseconds of its own clock) when it was queued; that
    // moment on our clock, not the moment of this poll, is when the key went down.
    const Uint32 age = SDL_GetTicks() - e.common.timestamp;
    ev.time = now() - (age < 1000 ? age / 1000.0 : 0.0);
    switch (e.type) {
      case SDL_QUIT:
        ev.type = InputEvent::Type::Quit;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ev.code = e.key.keysym.sym;
        ev.repeat = e.key.repeat != 0;
        break;
      case SDL_TEXTINPUT:
        ev.type = InputEvent::Type::TextInput;
        ev.text = e.text.text;
        break;
      case SDL_MOUSEMOTION:
        ev.type = InputEvent::Type::MouseMove;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        // Left, middle, right; the side buttons get numbers of their own that the
        // engine's mouse does not read.
        ev.code = e.button.button == SDL_BUTTON_LEFT     ? 0
                  : e.button.button == SDL_BUTTON_MIDDLE ? 1
                  : e.button.button == SDL_BUTTON_RIGHT  ? 2
                                                         : 2 + e.button.button - SDL_BUTTON_RIGHT;
        ev.x = e.button.x;
        ev.y = e.button.y;
        break;
      case SDL_MOUSEWHEEL:
        ev.type = InputEvent::Type::MouseWheel;
        ev.y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        openController(e.cdevice.which, out);
        continue;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it == controllers_.end()) continue;
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        ev.type = InputEvent::Type::GamepadRemoved;
        ev.device = e.cdevice.which;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown
                                                     : InputEvent::Type::GamepadButtonUp;
        ev.device = e.cbutton.which;
        ev.code = e.cbutton.button;
        break;
      case SDL_CONTROLLERAXISMOTION:
        ev.type = InputEvent::Type::GamepadAxis;
        ev.device = e.caxis.which;
        ev.code = e.caxis.axis;
        ev.x = axisValue(e.caxis.value);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.type = InputEvent::Type::FocusGained;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ev.type = InputEvent::Type::FocusLost;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.type = InputEvent::Type::Resized;
            ev.x = e.window.data1;
            ev.y = e.window.data2;
            break;
          default:
            continue;
        }
        break;
      default:
        continue;
    }
    out.push_back(std::move(ev));
  }
}

void SdlBackend::startTextInput() { SDL_StartTextInput(); }
void SdlBackend::stopTextInput() { SDL_StopTextInput(); }
void SdlBackend::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

std::string SdlBackend::clipboardText() {
  if (!videoReady_) return {};
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlBackend::setClipboardText(const std::string& text) {
  if (videoReady_) SDL_SetClipboardText(text.c_str());
}

void SdlBackend::showMessageBox(const std::string& title, const std::string& message) {
  // Without a display the box cannot open; the message must still reach someone.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window_) != 0)
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

double SdlBackend::now() const {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void SdlBackend::sleepUntil(double time) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(time);
  ts.tv_nsec = static_cast<long>((time - double(ts.tv_sec)) * 1e9);
  if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace lime::app
