#pragma once
// Test helpers that reach the standard classes the way scripts do: by class name and
// member name through the registry, so the bindings are tested along with the code.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassValue.h"
#include "runtime/ScriptError.h"

namespace runtime::testing {

inline Dynamic callStatic(std::string_view cls, std::string_view fn, std::initializer_list<Dynamic> args = {}) {
  Ref<ClassValue> c = ClassValue::find(cls);
  if (!c) throw std::runtime_error("no class " + std::string(cls));
  std::vector<Dynamic> a(args);
  return c->callMethod(fn, a);
}

inline Dynamic callOn(const Dynamic& o, std::string_view fn, std::initializer_list<Dynamic> args = {}) {
  std::vector<Dynamic> a(args);
  return o.call(fn, a);
}

inline Dynamic construct(std::string_view cls, std::initializer_list<Dynamic> args = {}) {
  Ref<ClassValue> c = ClassValue::find(cls);
  if (!c) throw std::runtime_error("no class " + std::string(cls));
  std::vector<Dynamic> a(args);
  return c->info()->create(a);
}

inline Dynamic array(std::initializer_list<Dynamic> items) { return Dynamic(make<Array>(std::vector<Dynamic>(items))); }

// The message of the ScriptError fn raises, or "" when it raises none.
template <class F>
std::string scriptErrorOf(F&& fn) {
  try {
    fn();
  } catch (const ScriptError& e) {
    return e.value().toString();
  }
  return "";
}

}  // namespace runtime::testing
