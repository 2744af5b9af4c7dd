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
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/FieldValue.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ClassMacros.h"
#include "runtime/ScriptError.h"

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

// Calls fn with arguments converted from args (missing ones are null-converted).
template <class R, class Params, class Fn, size_t... I>
Dynamic callConverted(Fn&& fn, Args args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    fn(fromDynamic<std::tuple_element_t<I, Params>>(argAt(args, I))...);
    return Dynamic();
  } else {
    return toDynamic(fn(fromDynamic<std::tuple_element_t<I, Params>>(argAt(args, I))...));
  }
}

template <class T>
inline constexpr bool isObjectClass = std::is_base_of_v<Object, T>;

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Constructor taking converted arguments.
  template <class... A>
  ClassBuilder& ctor() {
    static_assert(detail::isObjectClass<T>);
    info_.setConstructor([](Args args) {
      return callNew<A...>(args, std::index_sequence_for<A...>());
    });
    return *this;
  }
  // Constructor written by hand (optional arguments with defaults, overloads).
  ClassBuilder& ctor(std::function<Dynamic(Args)> fn) {
    info_.setConstructor(std::move(fn));
    return *this;
  }

  // A plain data member (of T or a base of T).
  template <class C, class M>
  ClassBuilder& field(const char* name, M C::*ptr) {
    static_assert(std::is_base_of_v<C, T>);
    Member m = member(name, Member::Kind::Field);
    m.get = [ptr](Object* o) { return toDynamic(self(o)->*ptr); };
    if constexpr (!std::is_const_v<M>)
      m.set = [ptr, name](Object* o, const Dynamic& v) { self(o)->*ptr = fieldValue<M>(v, name); };
    return addMember(std::move(m));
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
    m.set = [setter, name](Object* o, const Dynamic& v) { std::invoke(setter, *self(o), fieldValue<V>(v, name)); };
    return addMember(std::move(m));
  }

  // A method: a member function pointer, a callable whose first parameter is T&, or a
  // hand-written callable (T&, Args) -> Dynamic for variadic calls.
  template <class F>
  ClassBuilder& method(const char* name, F fn) {
    Member m = member(name, Member::Kind::Method);
    if constexpr (std::is_invocable_r_v<Dynamic, F, T&, Args> && !std::is_member_function_pointer_v<F>) {
      m.call = [fn](Object* o, Args a) { return fn(*self(o), a); };
    } else {
      using S = detail::Signature<F>;
      // A member function's parameters are all script arguments; a callable's first is the object.
      constexpr bool bound = std::is_member_function_pointer_v<F>;
      static_assert(bound || S::arity >= 1, "a bound callable takes the object first");
      constexpr size_t skip = bound ? 0 : 1;
      m.arity = static_cast<int>(S::arity - skip);
      m.call = [fn](Object* o, Args a) {
        T* t = self(o);
        return callAfterSelf<typename S::Result, typename S::Params, skip>(
            [&](auto&&... xs) -> decltype(auto) { return std::invoke(fn, *t, std::forward<decltype(xs)>(xs)...); },
            a, std::make_index_sequence<S::arity - skip>());
      };
    }
    return addMember(std::move(m));
  }

  // Statics: a variable, a getter/setter pair, a function, a constant.
  template <class V>
  ClassBuilder& staticField(const char* name, V* ptr) {
    Member m = member(name, Member::Kind::Field);
    m.get = [ptr](Object*) { return toDynamic(*ptr); };
    if constexpr (!std::is_const_v<V>) m.set = [ptr, name](Object*, const Dynamic& v) { *ptr = fieldValue<V>(v, name); };
    return addStatic(std::move(m));
  }
  template <class G>
  ClassBuilder& staticProp(const char* name, G getter) {
    return addStatic(staticProperty(name, getter));
  }
  template <class G, class S>
  ClassBuilder& staticProp(const char* name, G getter, S setter) {
    Member m = staticProperty(name, getter);
    using V = std::tuple_element_t<0, typename detail::Signature<S>::Params>;
    m.set = [setter, name](Object*, const Dynamic& v) { setter(fieldValue<V>(v, name)); };
    return addStatic(std::move(m));
  }
  template <class F>
  ClassBuilder& staticMethod(const char* name, F fn) {
    Member m = member(name, Member::Kind::Method);
    if constexpr (std::is_invocable_r_v<Dynamic, F, Args>) {
      m.call = [fn](Object*, Args a) { return fn(a); };
    } else {
      using S = detail::Signature<std::decay_t<F>>;
      m.arity = static_cast<int>(S::arity);
      m.call = [fn](Object*, Args a) {
        return detail::callConverted<typename S::Result, typename S::Params>(fn, a,
                                                                             std::make_index_sequence<S::arity>());
      };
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
  template <class G>
  static Member property(const char* name, G getter) {
    Member m = member(name, Member::Kind::Property);
    m.get = [getter](Object* o) { return toDynamic(std::invoke(getter, *self(o))); };
    return m;
  }
  template <class G>
  static Member staticProperty(const char* name, G getter) {
    Member m = member(name, Member::Kind::Property);
    m.get = [getter](Object*) { return toDynamic(getter()); };
    return m;
  }
  ClassBuilder& addMember(Member m) {
    info_.addMember(std::move(m));
    return *this;
  }
  ClassBuilder& addStatic(Member m) {
    info_.addStatic(std::move(m));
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
  template <class... A, size_t... I>
  static Dynamic callNew([[maybe_unused]] Args args, std::index_sequence<I...>) {
    return Dynamic(static_cast<Object*>(new T(fromDynamic<A>(detail::argAt(args, I))...)));
  }
  // Calls fn with the script arguments converted to the types of Params past the first `skip`.
  template <class R, class Params, size_t skip, class F, size_t... I>
  static Dynamic callAfterSelf(F&& fn, Args a, std::index_sequence<I...> seq) {
    return detail::callConverted<R, std::tuple<std::tuple_element_t<I + skip, Params>...>>(std::forward<F>(fn), a, seq);
  }

  ClassInfo& info_;
};

// Runs a class's binding body once when its library loads.
template <class T>
struct Registration {
  Registration(ClassInfo* info, void (*bind)(ClassBuilder<T>&)) {
    ClassBuilder<T> b(*info);
    bind(b);
    Registry::instance().touch();
  }
};

template <class T, class Base>
ClassInfo* declareClass(const char* name) {
  const ClassInfo* super = nullptr;
  if constexpr (!std::is_same_v<Base, Object> && !std::is_same_v<Base, void>) super = Base::staticClass();
  return Registry::instance().declareClass(name, super);
}

}  // namespace runtime

#define VORTA_CONCAT_(a, b) a##b
#define VORTA_CONCAT(a, b) VORTA_CONCAT_(a, b)

// Defines Type::staticClass() and runs the body that follows at load time, with `b` the
// ClassBuilder<Type>.
#define VORTA_REGISTER(Type, Name, Base)                                                       \
  const ::runtime::ClassInfo* Type::staticClass() {                                            \
    static ::runtime::ClassInfo* info = ::runtime::declareClass<Type, Base>(Name);             \
    return info;                                                                               \
  }                                                                                            \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b);           \
  static ::runtime::Registration<Type> VORTA_CONCAT(vortaRegistration_, __LINE__)(             \
      const_cast<::runtime::ClassInfo*>(Type::staticClass()), &VORTA_CONCAT(vortaBind_, __LINE__)); \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b)

// A static holder class (no instances): statics only.
#define VORTA_REGISTER_STATIC(Type, Name)                                                      \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b);           \
  static ::runtime::Registration<Type> VORTA_CONCAT(vortaRegistration_, __LINE__)(             \
      ::runtime::Registry::instance().declareClass(Name, nullptr), &VORTA_CONCAT(vortaBind_, __LINE__)); \
  static void VORTA_CONCAT(vortaBind_, __LINE__)(::runtime::ClassBuilder<Type> & b)
