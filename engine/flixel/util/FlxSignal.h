#pragma once
// A list of handlers called in order by dispatch. Handlers added or removed while a
// dispatch runs take effect for the next one (a removed handler is not called again).
#include <functional>
#include <memory>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Function.h"

namespace flixel::util {

class FlxSignal : public runtime::Object {
  VORTA_CLASS(FlxSignal)

  using Handler = runtime::Ref<runtime::Function>;

  void add(const Handler& handler) { addHandler(handler, false); }
  void addOnce(const Handler& handler) { addHandler(handler, true); }
  // C++ handler; keep the returned handle to remove it.
  Handler add(std::function<void(runtime::Args)> fn);
  void remove(const Handler& handler);
  bool has(const Handler& handler) const;
  void removeAll();
  void dispatch(runtime::Args args = {});
  template <class... A>
  void emit(A&&... args) {
    runtime::Dynamic a[sizeof...(A) + 1] = {runtime::toDynamic(std::forward<A>(args))..., runtime::Dynamic()};
    dispatch(runtime::Args(a, sizeof...(A)));
  }
  size_t size() const { return handlers_.size(); }

 private:
  struct Entry {
    Handler fn;
    bool once = false;
    bool removed = false;
  };
  void addHandler(const Handler& handler, bool once);
  std::vector<std::shared_ptr<Entry>> handlers_;
};

}  // namespace flixel::util
