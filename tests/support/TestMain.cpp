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
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
