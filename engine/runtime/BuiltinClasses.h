#pragma once
// The basic classes scripts name in type tests (Std.isOfType(x, Int)): Int, Float, Bool,
// String (with its static fromCharCode) and Dynamic. Array is the registered "Array".
#include "runtime/ClassInfo.h"

namespace runtime {

class BuiltinClasses {
 public:
  static const BuiltinClasses& get();
  const ClassInfo* intClass;
  const ClassInfo* floatClass;
  const ClassInfo* boolClass;
  const ClassInfo* stringClass;
  const ClassInfo* dynamicClass;
};

}  // namespace runtime
