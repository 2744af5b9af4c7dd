#pragma once
// An iterator as scripts see it: an object with hasNext() and next(). Arrays, maps and
// strings hand these out.
#include <functional>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace runtime {

class ArrayBase;

class Iterator : public Object {
  VORTA_CLASS(Iterator)
  Iterator(std::function<bool()> hasNext, std::function<Dynamic()> next)
      : hasNext_(std::move(hasNext)), next_(std::move(next)) {}

  bool hasNext() { return hasNext_(); }
  Dynamic next() { return next_(); }

  // Walks a list live by index (a list that grows while walked yields the new items).
  static Ref<Iterator> over(const Ref<ArrayBase>& list);
  // Walks a list yielding {key: index, value: item}.
  static Ref<Iterator> keyValueOver(const Ref<ArrayBase>& list);
  // The {key, value} record key-value iterators yield.
  static Dynamic pair(const Dynamic& key, const Dynamic& value);

 private:
  std::function<bool()> hasNext_;
  std::function<Dynamic()> next_;
};

}  // namespace runtime
