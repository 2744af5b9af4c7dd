#pragma once
// A callable value crossing between C++ and scripts: script closures (Lua or
// interpreted) handed to C++ callbacks, and C++ lambdas handed to scripts.
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/WorkBudget.h"

namespace runtime {

class Function : public Object {
 public:
  virtual Dynamic call(Args args) = 0;
  // Number of declared parameters, or -1 when variadic or unknown.
  virtual int arity() const { return -1; }

  template <class... A>
  Dynamic operator()(A&&... args) {
    Dynamic a[sizeof...(A) + 1] = {toDynamic(std::forward<A>(args))..., Dynamic()};
    return call(Args(a, sizeof...(A)));
  }

  // What the function keeps alive beyond its object, for a script's memory count: the
  // bytes of its own parts, with the values it holds put in `values` to be counted in
  // turn (a part already in `seen` is counted once).
  virtual std::size_t keeps(std::vector<Dynamic>& values, std::unordered_set<const void*>& seen) const {
    (void)values;
    (void)seen;
    return 0;
  }

  const ClassInfo* classInfo() const override;
  std::string toString() const override { return "<function>"; }
};

// Whose work a C++ function handed to scripts does: the game's (a preset such as `add`,
// a call-back of the game), off the calling script's clock; or the script language's own
// (a string's method taken as a value, a member already judged by its binding).
enum class FunctionWork : bool { Game, Script };

class NativeFunction : public Function {
 public:
  explicit NativeFunction(std::function<Dynamic(Args)> fn, int arity = -1, FunctionWork work = FunctionWork::Game)
      : fn_(std::move(fn)), arity_(arity), game_(work == FunctionWork::Game) {}
  Dynamic call(Args args) override {
    WorkBudget::HostWork host(game_);
    return fn_(args);
  }
  int arity() const override { return arity_; }

 private:
  std::function<Dynamic(Args)> fn_;
  int arity_;
  bool game_;
};

inline Ref<Function> makeFunction(std::function<Dynamic(Args)> fn, int arity = -1,
                                  FunctionWork work = FunctionWork::Game) {
  return Ref<Function>(new NativeFunction(std::move(fn), arity, work));
}

template <>
struct Convert<Ref<Function>> {
  static Dynamic to(const Ref<Function>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static Ref<Function> from(const Dynamic& v) { return Ref<Function>(v.as<Function>()); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.as<Function>(); }
  static std::string expected() { return "Function"; }
};

// Calls a Dynamic holding a Function with C++ arguments; a non-function does nothing
// and gives null (callbacks are optional almost everywhere).
template <class... A>
Dynamic invoke(const Dynamic& fn, A&&... args) {
  Function* f = fn.as<Function>();
  if (!f) return Dynamic();
  Ref<Function> keep(f);
  return (*f)(std::forward<A>(args)...);
}

}  // namespace runtime
