// The entry of every test program. Run straight from a shell (not through ctest), a
// test program still gets the headless backend and silent audio; window tests install
// the real backend themselves. Settings already made in the environment are kept.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("VORTA_BACKEND", "headless", 0);
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A Lua function that reads an argument as another kind than it declares stops the test.
  ::setenv("VORTA_LUA_ARG_KINDS", "strict", 0);
#ifdef __SANITIZE_ADDRESS__
  // Without a session bus, SDL's start has libdbus fork a child to launch one, and that
  // child allocates before it execs: under AddressSanitizer it can wait for ever on an
  // allocator lock another thread held at the fork. No test needs the session bus.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
