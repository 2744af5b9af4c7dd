#pragma once
// A map keyed by object identity (two equal-looking structures are two keys).
#include "runtime/haxe/IMap.h"

namespace runtime::haxe::ds {

class ObjectMap : public IMap {
  VORTA_CLASS(ObjectMap)
  ObjectMap() = default;

 protected:
  Ref<IMap> makeEmpty() const override { return make<ObjectMap>(); }
};

}  // namespace runtime::haxe::ds
