/*
 * Creates the root sprite on first use, as the stage's child at index 0, and counts milliseconds
 * from kStart; scripts get the root as a property and the timer as a method.
 */
#include "openfl/Lib.h"

#include <chrono>

#include "runtime/ClassBuilder.h"

namespace openfl {

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

display::Sprite* Lib::current() {
  static runtime::Ref<display::Sprite> root = [] {
    auto r = runtime::make<display::Sprite>();
    display::Stage::current()->addChildAt(r.get(), 0);
    return r;
  }();
  return root.get();
}

int Lib::getTimer() {
  // The count fits a 32-bit int for about 24 days.
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart).count());
}

}  // namespace openfl

VORTA_REGISTER_STATIC(openfl::Lib, "openfl.Lib") {
  using openfl::Lib;
  b.staticProp("current", [] {
     return runtime::Dynamic(static_cast<runtime::Object*>(Lib::current()));
   }).staticMethod("getTimer", &Lib::getTimer);
}
