#pragma once
// The containers element access meets most: the untyped array and the maps of text and
// integer keys, told apart by a pointer comparison instead of a dynamic cast (which
// compares type names as text across libraries). Anything else is for the general rules.
#include <cstddef>
#include <typeinfo>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/haxe/IMap.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

class Containers {
 public:
  // v as an untyped array, else null.
  static runtime::Array* array(const runtime::Dynamic& v) {
    runtime::Object* o = v.asObject();
    // The type records are compared by address only: a miss takes the general path.
    if (!o || &typeid(*o) != &typeid(runtime::Array)) return nullptr;
    return static_cast<runtime::Array*>(o);
  }
  // The item of an untyped array at a number index inside it (a Float truncated, as
  // the integer conversion does), in place; else null.
  static runtime::Dynamic* item(const runtime::Dynamic& v, const runtime::Dynamic& index) {
    runtime::Array* a = array(v);
    if (!a) return nullptr;
    std::size_t n = a->items.size();
    if (index.isInt()) {
      unsigned i = unsigned(index.asInt());
      return i < n ? &a->items[i] : nullptr;
    }
    // Most whole numbers past 255 are Floats; NaN fails both tests.
    if (!index.isFloat()) return nullptr;
    double f = index.asFloat();
    return f >= 0 && f < double(n) ? &a->items[std::size_t(f)] : nullptr;
  }
  // v as a map of text or integer keys, else null.
  static runtime::haxe::IMap* map(const runtime::Dynamic& v) {
    runtime::Object* o = v.asObject();
    if (!o) return nullptr;
    // By the type records' addresses, as array() does: no virtual call, and a subclass of
    // either (its own type) takes the general path.
    const std::type_info& t = typeid(*o);
    if (&t == &typeid(runtime::haxe::ds::StringMap) || &t == &typeid(runtime::haxe::ds::IntMap))
      return static_cast<runtime::haxe::IMap*>(o);
    return nullptr;
  }
};

}  // namespace hscriptBase
