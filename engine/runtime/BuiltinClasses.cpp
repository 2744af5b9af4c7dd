#include "runtime/BuiltinClasses.h"

#include "runtime/ClassBuilder.h"

namespace runtime {

const BuiltinClasses& BuiltinClasses::get() {
  static const BuiltinClasses classes = [] {
    Registry& r = Registry::instance();
    return BuiltinClasses{r.declareClass("Int", nullptr), r.declareClass("Float", nullptr),
                          r.declareClass("Bool", nullptr), r.declareClass("String", nullptr),
                          r.declareClass("Dynamic", nullptr)};
  }();
  return classes;
}

}  // namespace runtime

// The basic classes are declared at load time, so type tests can name them at once.
[[maybe_unused]] static const runtime::BuiltinClasses& vortaBuiltinClasses = runtime::BuiltinClasses::get();

VORTA_REGISTER_STATIC(runtime::BuiltinClasses, "String") {
  b.staticMethod("fromCharCode", [](int code) { return runtime::String::fromCharCode(code); });
}
