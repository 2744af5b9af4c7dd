/*
 * Hashes an enumeration key from its type, constructor index and parameters, hands other keys to
 * IMap, and registers the class for scripts.
 */
#include "runtime/haxe/ds/EnumValueMap.h"

#include "runtime/ClassBuilder.h"

namespace runtime::haxe::ds {

size_t EnumValueMap::hashKey(const Dynamic& key) const {
  auto* e = key.as<EnumValue>();
  if (!e) return IMap::hashKey(key);
  size_t h = std::hash<const void*>()(e->type) ^ (static_cast<size_t>(e->index) * 0x9E3779B97F4A7C15ull);
  // Recurses, so a nested enumeration value is hashed by its content too.
  for (const Dynamic& p : e->params) h = h * 31 + hashKey(p);
  return h;
}

bool EnumValueMap::sameKey(const Dynamic& a, const Dynamic& b) const {
  auto* x = a.as<EnumValue>();
  auto* y = b.as<EnumValue>();
  if (x && y) return x->sameAs(*y);
  return a.equals(b);
}

}  // namespace runtime::haxe::ds

VORTA_REGISTER(runtime::haxe::ds::EnumValueMap, "haxe.ds.EnumValueMap", runtime::haxe::IMap) { b.ctor<>(); }
