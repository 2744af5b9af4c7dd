#pragma once
// The iterator made by the "..." operator: from min (inclusive) to max (exclusive).
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace hscriptBase {

class IntIterator : public runtime::Object {
  VORTA_CLASS(IntIterator)
  IntIterator(int min, int max) : cur(min), max(max) {}
  bool hasNext() const { return cur < max; }
  int next() { return cur++; }

  int cur;
  int max;
};

}  // namespace hscriptBase
