#pragma once
// A map with 32-bit integer keys; other keys are truncated to integers.
#include "runtime/haxe/IMap.h"

namespace runtime::haxe::ds {

class IntMap : public IMap {
  VORTA_CLASS(IntMap)
  IntMap() : IMap(Keys::Int) {}

 protected:
  Ref<IMap> makeEmpty() const override { return make<IntMap>(); }
};

}  // namespace runtime::haxe::ds
