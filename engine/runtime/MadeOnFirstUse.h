#pragma once
// A counted member made when first asked for: objects made by the thousand (a chart's
// notes) skip the parts few of them ever use. A value stored from outside, null
// included, stays as it is.
#include <utility>

#include "runtime/Ref.h"

namespace runtime {

template <class T>
class MadeOnFirstUse {
 public:
  // Made from the arguments the first time.
  template <class... A>
  const Ref<T>& get(A&&... args) {
    if (!made_) set(make<T>(std::forward<A>(args)...));
    return value_;
  }
  void set(Ref<T> value) {
    value_ = std::move(value);
    made_ = true;
  }
  bool made() const { return made_; }
  // The value as it stands (null when not made yet), without making it.
  T* peek() const { return value_.get(); }

 private:
  Ref<T> value_;
  bool made_ = false;
};

}  // namespace runtime
