#include "hscriptBase/Containers.h"

#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

runtime::haxe::IMap* Containers::map(const runtime::Dynamic& v) {
  static const runtime::ClassInfo* const strings = runtime::haxe::ds::StringMap::staticClass();
  static const runtime::ClassInfo* const ints = runtime::haxe::ds::IntMap::staticClass();
  runtime::Object* o = v.asObject();
  if (!o) return nullptr;
  const runtime::ClassInfo* c = o->classInfo();
  // Only maps carry these classes (the registry gives each its own), so the cast holds.
  return c == strings || c == ints ? static_cast<runtime::haxe::IMap*>(o) : nullptr;
}

}  // namespace hscriptBase
