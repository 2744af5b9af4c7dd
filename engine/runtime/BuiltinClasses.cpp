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

// Declares the basic classes at load time, so type tests can name them at once.
VORTA_REGISTER_STATIC(runtime::BuiltinClasses, "String") {
  runtime::BuiltinClasses::get();
  b.staticMethod("fromCharCode", [](int code) { return runtime::String::fromCharCode(code); });
}
