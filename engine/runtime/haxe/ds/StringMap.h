#pragma once
// A map with text keys; other keys are turned into their text form.
#include "runtime/haxe/IMap.h"

namespace runtime::haxe::ds {

class StringMap : public IMap {
  VORTA_CLASS(StringMap)
  StringMap() : IMap(Keys::Text) {}

 protected:
  Ref<IMap> makeEmpty() const override { return make<StringMap>(); }
  Dynamic normalizeKey(const Dynamic& key) const override {
    return key.isString() || key.isNull() ? key : Dynamic(key.toStringValue());
  }
};

}  // namespace runtime::haxe::ds
