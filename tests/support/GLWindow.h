#pragma once
// Pixel tests draw into a real window: this opens one SDL window with its OpenGL 2.1
// context (once per test process, the size of the game area), installs the SDL backend
// and the GL renderer in place of the headless ones, and reads pixels back from it.
// Without a display (tests run outside Xvfb) the tests that need it skip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>

#include "lime/app/HeadlessBackend.h"
#include "lime/app/SdlBackend.h"
#include "openfl/render/GLRenderContext.h"
#include "openfl/render/NullRenderContext.h"
#include "openfl/render/RenderContext.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace vorta::testing {

// The display and GL driver libraries keep allocations for the life of the process and
// are unloaded at exit, so their blocks cannot be told apart by name: a process that
// opens a window stops checking for leaks from here on (the headless tests check the
// engine's own code for them).
inline void stopLeakChecksForDisplayLibraries() {
#ifdef __SANITIZE_ADDRESS__
  __lsan_disable();
#endif
}

// The window's backend and renderer while headless tests run: each test after a window
// test starts on the headless backend again, whatever order the tests run in, and the
// next window test takes the same window back.
struct ParkedWindow {
  std::unique_ptr<lime::app::Backend> backend;
  std::unique_ptr<openfl::render::RenderContext> renderer;
  // A test that opened a window of its own leaves its context current, or none: this
  // window's is made current again after each test, for the GL objects the next one
  // draws with and those deleted at exit.
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};
inline ParkedWindow& parkedWindow() {
  static ParkedWindow parked;
  return parked;
}
class ParkWindowAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    ParkedWindow& parked = parkedWindow();
    if (parked.window) SDL_GL_MakeCurrent(parked.window, parked.context);
    if (parked.backend || lime::app::Backend::instance().isHeadless()) return;
    parked.backend = lime::app::Backend::install(std::make_unique<lime::app::HeadlessBackend>());
    parked.renderer = openfl::render::RenderContext::install(std::make_unique<openfl::render::NullRenderContext>());
  }
};

inline bool openGLWindow() {
  static int state = 0;  // 0 not tried, 1 open, -1 unavailable
  ParkedWindow& parked = parkedWindow();
  if (state > 0 && parked.backend) {
    lime::app::Backend::install(std::move(parked.backend));
    openfl::render::RenderContext::install(std::move(parked.renderer));
  }
  if (state != 0) return state > 0;
  state = -1;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  stopLeakChecksForDisplayLibraries();
  auto backend = std::make_unique<lime::app::SdlBackend>();
  lime::ui::WindowAttributes a;
  a.title = "pixel test";
  a.width = 1280;
  a.height = 720;
  if (!backend->openWindow(a)) return false;
  parked.window = SDL_GL_GetCurrentWindow();
  parked.context = SDL_GL_GetCurrentContext();
  lime::app::Backend::install(std::move(backend));
  openfl::render::RenderContext::install(std::make_unique<openfl::render::GLRenderContext>());
  state = 1;
  return true;
}

// Without a window manager the test window's focus comes and goes as other windows on
// the display open and close, and losing it lets go of every key and button (as it
// should in the game). The pointer, too, enters and leaves as they map under it, and the
// display then reports it moving to where it rests, which can land between the press
// and the release of a test's click. Tests that press and click through the window are
// about neither: they drop those events before the game sees them, and mark their own
// mouse events (kTestMouse) so that only those get through.
inline constexpr Uint32 kTestMouse = 0x7E57;
inline void ignoreDisplayEvents() {
  SDL_SetEventFilter(
      [](void*, SDL_Event* e) {
        switch (e->type) {
          case SDL_WINDOWEVENT:
            switch (e->window.event) {
              case SDL_WINDOWEVENT_FOCUS_LOST:
              case SDL_WINDOWEVENT_FOCUS_GAINED:
              case SDL_WINDOWEVENT_ENTER:
              case SDL_WINDOWEVENT_LEAVE:
                return 0;
              default:
                return 1;
            }
          case SDL_MOUSEMOTION:
            return e->motion.which == kTestMouse ? 1 : 0;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP:
            return e->button.which == kTestMouse ? 1 : 0;
          case SDL_MOUSEWHEEL:
            return e->wheel.which == kTestMouse ? 1 : 0;
          default:
            return 1;
        }
      },
      nullptr);
}

// Once per test program that opens the window.
inline void parkWindowAfterEachTest() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new ParkWindowAfterEachTest);
}

#define VORTA_NEED_GL_WINDOW()                                                           \
  do {                                                                                   \
    if (!::vorta::testing::openGLWindow()) GTEST_SKIP() << "no display for a GL window"; \
    ::vorta::testing::parkWindowAfterEachTest();                                         \
  } while (0)

// A pixel of the window's back buffer (rows from the top) as 0xRRGGBB, or of a target.
inline uint32_t screenRGB(int x, int y, openfl::render::RenderTarget* target = nullptr) {
  std::vector<uint32_t> out;
  if (!openfl::render::RenderContext::instance().readPixels(target, x, y, 1, 1, out) || out.empty()) return 0xDEADBEEF;
  const uint32_t p = out[0];  // bytes R, G, B, A in memory
  return (p & 0xFF) << 16 | (p >> 8 & 0xFF) << 8 | (p >> 16 & 0xFF);
}

// Whether two 0xRRGGBB colours are within `tolerance` on every channel.
inline bool nearRGB(uint32_t a, uint32_t b, int tolerance = 3) {
  for (int shift : {16, 8, 0}) {
    const int d = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// A key going down (SDL_KEYDOWN) or up (SDL_KEYUP) through the window system's queue, as
// a keyboard sends it; the next frame's poll takes it.
inline void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

}  // namespace vorta::testing
