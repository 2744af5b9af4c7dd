#pragma once
// The one binding API: a builder that records a class's script surface, one line per
// member, converting arguments and results through Convert<T>.
//
//   VORTA_REGISTER(flixel::FlxSprite, "flixel.FlxSprite", flixel::FlxObject) {
//     b.ctor<double, double>()
//      .field("antialiasing", &FlxSprite::antialiasing)
//      .prop("alpha", &FlxSprite::getAlpha, &FlxSprite::setAlpha)
//      .method("makeGraphic", &FlxSprite::makeGraphic);
//   }
//
// Classes reachable by scripts put VORTA_CLASS(Name) first in their body. Static holder
// classes (no instances) use VORTA_REGISTER_STATIC and register statics only.
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/Arg.h"
#include "runtime/ArgumentError.h"
#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/FieldValue.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ClassMacros.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace runtime {

namespace detail {

inline const Dynamic& argAt(Args args, size_t i) {
  static const Dynamic null;
  return i < args.size() ? args[i] : null;
}
// Optional arguments of hand-written bindings: the value, or def when missing or null.
inline double numberArg(Args args, size_t i, double def) {
  const Dynamic& v = argAt(args, i);
  return v.isNull() ? def : v.toFloat();
}
inline int intArg(Args args, size_t i, int def) {
  const Dynamic& v = argAt(args, i);
  return v.isNull() ? def : v.toInt();
}
inline bool flagArg(Args args, size_t i, bool def) {
  const Dynamic& v = argAt(args, i);
  return v.isNull() ? def : v.truthy();
}

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
  static constexpr size_t arity = sizeof...(A);
};
template <class R, class... A>
struct Signature<R(A...)> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {
  using Class = C;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {
  using Class = C;
};

template <class Tuple, size_t skip, class Seq>
struct DropFront;
template <class Tuple, size_t skip, size_t... I>
struct DropFront<Tuple, skip, std::index_sequence<I...>> {
  using type = std::tuple<std::tuple_element_t<I + skip, Tuple>...>;
};
// The parameters of a signature past the first `skip` (the object of a bound callable).
template <class Params, size_t skip>
using ScriptParams = typename DropFront<Params, skip, std::make_index_sequence<std::tuple_size_v<Params> - skip>>::type;

// Where a call is bound, for argument errors: the class's dotted name and the function.
struct CallSite {
  const std::string* cls;
  const char* function;
};

// Stands in for the descriptor of an undescribed argument: no name, no default, and a
// call that leaves it out reads it as null.
struct Unnamed {};

template <size_t I, class Descs>
auto descriptorAt(const Descs& descs) {
  if constexpr (std::tuple_size_v<Descs> == 0) {
    return Unnamed{};
  } else {
    return std::get<I>(descs);
  }
}

template <class D>
const char* descriptorName(const D& d) {
  if constexpr (std::is_same_v<D, Unnamed>) {
    return nullptr;
  } else {
    return d.name;
  }
}

// The default of an optional argument as the parameter's type.
template <class P, class V>
Bare<P> defaultAs(const V& value) {
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return Bare<P>{};
  } else {
    return static_cast<Bare<P>>(value);
  }
}

// Raises the argument error for argument i of a call, if it has one.
template <class P, class D>
void checkArgument(const CallSite& site, Args a, size_t i, const D& d) {
  if (i >= a.size()) {
    if constexpr (std::is_same_v<D, Arg>) throw ArgumentError::missing(*site.cls, site.function, i, d.name);
    return;
  }
  if constexpr (isArgDefault<D>) {
    if (a[i].isNull()) return;
  }
  if (!Convert<Bare<P>>::accepts(a[i]))
    throw ArgumentError::wrongType(*site.cls, site.function, i, descriptorName(d), Convert<Bare<P>>::expected(), a[i]);
}

// Argument i converted to P (checked already): its default when optional and left out
// or null, else the value, a left-out undescribed one reading as null.
template <class P, class D>
Bare<P> argument(Args a, size_t i, const D& d) {
  if constexpr (isArgDefault<D>) {
    if (i >= a.size() || a[i].isNull()) return defaultAs<P>(d.value);
  }
  return fromDynamic<P>(argAt(a, i));
}

// Checks every argument in order (so the first wrong one is the one reported), then
// calls fn with them converted to Params.
template <class R, class Params, class Fn, class Descs, size_t... I>
Dynamic callChecked(const CallSite& site, Fn&& fn, Args a, const Descs& descs, std::index_sequence<I...>) {
  (checkArgument<std::tuple_element_t<I, Params>>(site, a, I, descriptorAt<I>(descs)), ...);
  if constexpr (std::is_void_v<R>) {
    fn(argument<std::tuple_element_t<I, Params>>(a, I, descriptorAt<I>(descs))...);
    return Dynamic();
  } else {
    return toDynamic(fn(argument<std::tuple_element_t<I, Params>>(a, I, descriptorAt<I>(descs))...));
  }
}

// The argument records of a binding's descriptors (none when undescribed).
template <class Params, class... D, size_t... I>
std::vector<ArgInfo> describe(std::index_sequence<I...>, const D&... descs) {
  std::vector<ArgInfo> out;
  auto add = [&out](const auto& d, auto index) {
    using P = std::tuple_element_t<decltype(index)::value, Params>;
    ArgInfo info;
    info.name = d.name;
    if constexpr (isArgDefault<Bare<decltype(d)>>) {
      info.optional = true;
      info.defaultValue = toDynamic(defaultAs<P>(d.value));
    }
    out.push_back(std::move(info));
  };
  (add(descs, std::integral_constant<size_t, I>()), ...);
  return out;
}

// Fills a member's call record: arity, argument records and the checked call of fn,
// whose script parameters are Params; invoke(fn, object, converted arguments...) calls it.
template <class R, class Params, class Invoke, class... D>
void bindCall(Member& m, const CallSite& site, Invoke invoke, const D&... descs) {
  constexpr size_t n = std::tuple_size_v<Params>;
  static_assert(sizeof...(D) == 0 || sizeof...(D) == n, "describe every argument of a binding, or none");
  m.arity = static_cast<int>(n);
  if constexpr (sizeof...(D) > 0) m.args = describe<Params>(std::make_index_sequence<n>(), descs...);
  m.call = [invoke, site, ds = std::make_tuple(descs...)](Object* o, Args a) {
    return callChecked<R, Params>(
        site, [&](auto&&... xs) -> decltype(auto) { return invoke(o, std::forward<decltype(xs)>(xs)...); }, a, ds,
        std::make_index_sequence<n>());
  };
}

template <class T>
inline constexpr bool isObjectClass = std::is_base_of_v<Object, T>;

// A number written by name into a field the game keeps its clock, speed or health in:
// NaN or an infinity is refused with a line (the field keeps its value).
inline bool refusedAsNotFinite(const Dynamic& v, const std::string& cls, const std::string& name) {
  if (!v.isFloat() || std::isfinite(v.toFloat())) return false;
  trace(cls + "." + name + " was left as it was: it takes finite numbers only, not " + v.toString());
  return true;
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) { gameWork_ = info.gameWork(); }

  // Constructor taking converted arguments, optionally described:
  //   b.ctor<double, double>(arg("x") = 0, arg("y") = 0)
  template <class... A, ArgDescriptor... D>
  ClassBuilder& ctor(D... descs) {
    static_assert(detail::isObjectClass<T>);
    return setConstructor<Dynamic, std::tuple<A...>>(
        [](Object*, auto&&... xs) {
          WorkBudget::HostWork host(gameWork_);
          return Dynamic(static_cast<Object*>(new T(std::forward<decltype(xs)>(xs)...)));
        },
        descs...);
  }
  // Constructor through a factory taking converted arguments and returning the object
  // (for a class whose constructor needs more than its script arguments).
  template <class F, ArgDescriptor... D>
  requires(!std::is_invocable_v<F, Args> && !ArgDescriptor<F>) ClassBuilder& ctor(F factory, D... descs) {
    using S = detail::Signature<F>;
    return setConstructor<typename S::Result, typename S::Params>(
        [factory](Object*, auto&&... xs) {
          WorkBudget::HostWork host(gameWork_);
          return factory(std::forward<decltype(xs)>(xs)...);
        },
        descs...);
  }
  // Constructor written by hand (overloads, variadic calls).
  ClassBuilder& ctor(std::function<Dynamic(Args)> fn) {
    Member m = member("new", Member::Kind::Method);
    m.call = [fn = std::move(fn)](Object*, Args a) {
      WorkBudget::HostWork host(gameWork_);
      return fn(a);
    };
    info_.setConstructor(std::move(m));
    return *this;
  }

  // A plain data member (of T or a base of T).
  template <class C, class M>
  ClassBuilder& field(const char* name, M C::*ptr) {
    return dataMember(name, ptr, &fieldValue<M>);
  }
  // An object member the game's own code uses every frame: a by-name write may put
  // another object of its class there, never null.
  template <class C, class M>
  ClassBuilder& neededField(const char* name, M C::*ptr) {
    return dataMember(name, ptr, &neededFieldValue<M>);
  }
  // A data member reached by name but left out of the class's field names.
  template <class C, class M>
  ClassBuilder& unlistedField(const char* name, M C::*ptr) {
    return dataMember(name, ptr, &fieldValue<M>, false);
  }
  template <class C, class M>
  ClassBuilder& readonly(const char* name, M C::*ptr) {
    Member m = member(name, Member::Kind::Field);
    m.get = [ptr](Object* o) { return toDynamic(self(o)->*ptr); };
    return addMember(std::move(m));
  }

  // A property: getter (member function or callable taking T&), optional setter.
  template <class G>
  ClassBuilder& prop(const char* name, G getter) {
    return addMember(property(name, getter));
  }
  template <class G, class S>
  ClassBuilder& prop(const char* name, G getter, S setter) {
    Member m = property(name, getter);
    using V = std::tuple_element_t<setterValueIndex<S>(), typename detail::Signature<S>::Params>;
    m.set = [setter, name](Object* o, const Dynamic& v) {
      WorkBudget::HostWork host(gameWork_);
      std::invoke(setter, *self(o), fieldValue<V>(v, name));
    };
    return addMember(std::move(m));
  }

  // A method: a member function pointer or a callable whose first parameter is T&, its
  // script arguments converted and checked, optionally described by arg() descriptors;
  // or a hand-written callable (T&, Args) -> Dynamic for variadic calls.
  template <class F, ArgDescriptor... D>
  ClassBuilder& method(const char* name, F fn, D... descs) {
    Member m = member(name, Member::Kind::Method);
    if constexpr (std::is_invocable_r_v<Dynamic, F, T&, Args> && !std::is_member_function_pointer_v<F>) {
      static_assert(sizeof...(D) == 0, "a hand-written method reads its own arguments");
      m.call = [fn](Object* o, Args a) {
        WorkBudget::HostWork host(gameWork_);
        return fn(*self(o), a);
      };
    } else {
      using S = detail::Signature<F>;
      // A member function's parameters are all script arguments; a callable's first is the object.
      constexpr bool bound = std::is_member_function_pointer_v<F>;
      static_assert(bound || S::arity >= 1, "a bound callable takes the object first");
      detail::bindCall<typename S::Result, detail::ScriptParams<typename S::Params, bound ? 0 : 1>>(
          m, site(name),
          [fn](Object* o, auto&&... xs) -> decltype(auto) {
            WorkBudget::HostWork host(gameWork_);
            return std::invoke(fn, *self(o), std::forward<decltype(xs)>(xs)...);
          },
          descs...);
    }
    return addMember(std::move(m));
  }

  // The same for a number the game keeps its clock, speed or health in: a by-name write
  // of NaN or an infinity is refused with a line.
  template <class C>
  ClassBuilder& finiteField(const char* name, double C::*ptr) {
    field(name, ptr);
    return refuseNotFinite(*last_);
  }
  template <class G, class S>
  ClassBuilder& finiteProp(const char* name, G getter, S setter) {
    prop(name, getter, setter);
    return refuseNotFinite(*last_);
  }
  ClassBuilder& finiteStaticField(const char* name, double* ptr) {
    staticField(name, ptr);
    return refuseNotFinite(*last_);
  }

  // Statics: a variable, a getter/setter pair, a function, a constant.
  template <class V>
  ClassBuilder& staticField(const char* name, V* ptr) {
    return staticDataMember(name, ptr, &fieldValue<V>);
  }
  // A static object the game's own code uses without asking whether it is there: a
  // by-name write may put another object of its class there, never null.
  template <class V>
  ClassBuilder& neededStaticField(const char* name, V* ptr) {
    return staticDataMember(name, ptr, &neededFieldValue<V>);
  }
  template <class G>
  ClassBuilder& staticProp(const char* name, G getter) {
    return addStatic(staticProperty(name, getter));
  }
  template <class G, class S>
  ClassBuilder& staticProp(const char* name, G getter, S setter) {
    Member m = staticProperty(name, getter);
    using V = std::tuple_element_t<0, typename detail::Signature<S>::Params>;
    m.set = [setter, name](Object*, const Dynamic& v) {
      WorkBudget::HostWork host(gameWork_);
      setter(fieldValue<V>(v, name));
    };
    return addStatic(std::move(m));
  }
  template <class F, ArgDescriptor... D>
  ClassBuilder& staticMethod(const char* name, F fn, D... descs) {
    Member m = member(name, Member::Kind::Method);
    if constexpr (std::is_invocable_r_v<Dynamic, F, Args>) {
      static_assert(sizeof...(D) == 0, "a hand-written function reads its own arguments");
      m.call = [fn](Object*, Args a) {
        WorkBudget::HostWork host(gameWork_);
        return fn(a);
      };
    } else {
      using S = detail::Signature<std::decay_t<F>>;
      detail::bindCall<typename S::Result, typename S::Params>(
          m, site(name),
          [fn](Object*, auto&&... xs) -> decltype(auto) {
            WorkBudget::HostWork host(gameWork_);
            return fn(std::forward<decltype(xs)>(xs)...);
          },
          descs...);
    }
    return addStatic(std::move(m));
  }
  ClassBuilder& constant(const char* name, Dynamic value) {
    Member m = member(name, Member::Kind::Field);
    m.get = [value](Object*) { return value; };
    return addStatic(std::move(m));
  }

  ClassInfo& info() { return info_; }

 private:
  static Member member(const char* name, Member::Kind kind) {
    Member m;
    m.name = name;
    m.kind = kind;
    return m;
  }
  // A data member whose by-name writes store what `value` makes of the written value.
  template <class C, class M>
  ClassBuilder& dataMember(const char* name, M C::*ptr, Bare<M> (*value)(const Dynamic&, const char*),
                           bool listed = true) {
    static_assert(std::is_base_of_v<C, T>);
    Member m = member(name, Member::Kind::Field);
    m.listed = listed;
    m.get = [ptr](Object* o) { return toDynamic(self(o)->*ptr); };
    if constexpr (!std::is_const_v<M>)
      m.set = [ptr, name, value](Object* o, const Dynamic& v) { storeField(self(o)->*ptr, v, name, value); };
    return addMember(std::move(m));
  }
  // The same for a static variable.
  template <class V>
  ClassBuilder& staticDataMember(const char* name, V* ptr, Bare<V> (*value)(const Dynamic&, const char*)) {
    Member m = member(name, Member::Kind::Field);
    m.get = [ptr](Object*) { return toDynamic(*ptr); };
    if constexpr (!std::is_const_v<V>)
      m.set = [ptr, name, value](Object*, const Dynamic& v) { storeField(*ptr, v, name, value); };
    return addStatic(std::move(m));
  }
  template <class G>
  static Member property(const char* name, G getter) {
    Member m = member(name, Member::Kind::Property);
    m.get = [getter](Object* o) {
      WorkBudget::HostWork host(gameWork_);
      return toDynamic(std::invoke(getter, *self(o)));
    };
    return m;
  }
  template <class G>
  static Member staticProperty(const char* name, G getter) {
    Member m = member(name, Member::Kind::Property);
    m.get = [getter](Object*) {
      WorkBudget::HostWork host(gameWork_);
      return toDynamic(getter());
    };
    return m;
  }
  ClassBuilder& refuseNotFinite(Member& m) {
    m.set = [set = std::move(m.set), cls = &info_.name(), name = &m.name](Object* o, const Dynamic& v) {
      if (!detail::refusedAsNotFinite(v, *cls, *name)) set(o, v);
    };
    return *this;
  }
  ClassBuilder& addMember(Member m) {
    last_ = &info_.addMember(std::move(m));
    return *this;
  }
  ClassBuilder& addStatic(Member m) {
    last_ = &info_.addStatic(std::move(m));
    return *this;
  }
  static T* self(Object* o) {
    if constexpr (detail::isObjectClass<T>) {
      return static_cast<T*>(o);
    } else {
      return nullptr;
    }
  }
  template <class S>
  static constexpr size_t setterValueIndex() {
    return std::is_member_function_pointer_v<S> ? 0 : 1;
  }
  detail::CallSite site(const char* function) const { return detail::CallSite{&info_.name(), function}; }
  template <class R, class Params, class Invoke, class... D>
  ClassBuilder& setConstructor(Invoke invoke, const D&... descs) {
    Member m = member("new", Member::Kind::Method);
    detail::bindCall<R, Params>(m, site("new"), invoke, descs...);
    info_.setConstructor(std::move(m));
    return *this;
  }

  ClassInfo& info_;
  // The member added last (members stay where they are added).
  Member* last_ = nullptr;
  // The class is the game's: its constructors, methods and properties are the game's own
  // work, off the calling script's clock. Plain fields read and write in place.
  static inline bool gameWork_ = true;
};

// Hands a class's binding body to the class when its library loads; the class runs it
// the first time it is asked about its members.
template <class T>
struct Registration {
  using Body = void (*)(ClassBuilder<T>&);
  Registration(ClassInfo* info, Body body) { info->addBinder(&run, reinterpret_cast<void (*)()>(body)); }
  static void run(ClassInfo& info, void (*body)()) {
    ClassBuilder<T> b(info);
    reinterpret_cast<Body>(body)(b);
  }
};

// A static holder class, declared as its library loads.
[[gnu::cold]] inline ClassInfo* declareStatics(const char* name, bool gameWork) {
  ClassInfo* info = Registry::instance().declareClass(name, nullptr);
  info->setGameWork(gameWork);
  return info;
}

// Runs once per class as its library loads: kept with the other load-time code, so that
// loading does not page in the code around every class.
template <class T, class Base>
[[gnu::cold]] ClassInfo* declareClass(const char* name, bool gameWork) {
  const ClassInfo* super = nullptr;
  if constexpr (!std::is_same_v<Base, Object> && !std::is_same_v<Base, void>) super = Base::staticClass();
  ClassInfo* info = Registry::instance().declareClass(name, super);
  info->setGameWork(gameWork);
  // T keeps Object's by-name read when its getField is Object's own (any doubt: not).
  constexpr bool plain =
      requires { requires std::is_same_v<decltype(&T::getField), Dynamic (Object::*)(std::string_view)>; };
  info->setPlainFields(plain);
  constexpr bool plainCalls = requires {
    requires std::is_same_v<decltype(&T::callMethod), Dynamic (Object::*)(std::string_view, Args)>;
  };
  info->setPlainCalls(plainCalls);
  return info;
}

}  // namespace runtime

// The script language's own libraries (the runtime, the interpreter, its class mode and
// host) are built with VORTA_SCRIPT_LANGUAGE: what their classes do (strings, arrays,
// maps, sleeping) is the script's work. Every other library's classes are the game's.
#ifdef VORTA_SCRIPT_LANGUAGE
#define VORTA_GAME_WORK false
#else
#define VORTA_GAME_WORK true
#endif

#define VORTA_CONCAT_(a, b) a##b
#define VORTA_CONCAT(a, b) VORTA_CONCAT_(a, b)

// Defines Type::staticClass() and gives the class the body that follows, with `b` the
// ClassBuilder<Type>, to run when its members are first asked for. Every type test calls
// staticClass(), and loading calls each one: marked hot, they all stand together.
#define VORTA_REGISTER(Type, Name, Base)                                                            \
  [[gnu::hot]] const ::runtime::ClassInfo* Type::staticClass() {                                    \
    static ::runtime::ClassInfo* info = ::runtime::declareClass<Type, Base>(Name, VORTA_GAME_WORK); \
    return info;                                                                                    \
  }                                                                                                 \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b);                \
  static ::runtime::Registration<Type> VORTA_CONCAT(vortaRegistration_, __LINE__)(                  \
      const_cast<::runtime::ClassInfo*>(Type::staticClass()), &VORTA_CONCAT(vortaBind_, __LINE__)); \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b)

// A static holder class (no instances): statics only.
#define VORTA_REGISTER_STATIC(Type, Name)                                                                \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b);                     \
  static ::runtime::Registration<Type> VORTA_CONCAT(vortaRegistration_, __LINE__)(                       \
      ::runtime::declareStatics(Name, VORTA_GAME_WORK), &VORTA_CONCAT(vortaBind_, __LINE__));            \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b)
