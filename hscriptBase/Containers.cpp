#include "hscriptBase/Containers.h"

#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

runtime::haxe::IMap* Containers::map(const runtime::Dynamic& v) {
  runtime::Object* o = v.asObject();
  if (!o) return nullptr;
  // By the type records' addresses, as array() does: no virtual call, and a subclass of
  // either (its own type) takes the general path.
  const std::type_info& t = typeid(*o);
  if (&t == &typeid(runtime::haxe::ds::StringMap) || &t == &typeid(runtime::haxe::ds::IntMap))
    return static_cast<runtime::haxe::IMap*>(o);
  return nullptr;
}

}  // namespace hscriptBase
