#pragma once
// A map keyed by enumeration values, compared by constructor and parameters, so
// Color.Rgb(1, 2, 3) made twice is one key.
#include "runtime/EnumValue.h"
#include "runtime/haxe/IMap.h"

namespace runtime::haxe::ds {

class EnumValueMap : public IMap {
  VORTA_CLASS(EnumValueMap)
  EnumValueMap() = default;

 protected:
  Ref<IMap> makeEmpty() const override { return make<EnumValueMap>(); }
  size_t hashKey(const Dynamic& key) const override;
  bool sameKey(const Dynamic& a, const Dynamic& b) const override;
};

}  // namespace runtime::haxe::ds
