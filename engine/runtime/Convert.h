#pragma once
// Conversions between C++ types and Dynamic, used by every binding. Writes follow the
// language's typed-field rules: an Int given a Float truncates, a Bool takes the value's
// truthiness, an object of the wrong class becomes null.
//
// Arguments of bound functions are checked first: accepts() says whether a value
// converts under the language's rules (null always does: it reads as the type's zero,
// or as the default of an optional argument), expected() names the type for the error
// message. Int and Float are accepted for each other (a Float truncates), numbers and
// Bools for a String (their text form); nothing else crosses kinds.
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "runtime/Dynamic.h"

namespace runtime {

class Function;
class ClassInfo;
// The dotted name of a class (ClassInfo stays incomplete here).
const std::string& className(const ClassInfo* cls);

template <class T, class Enable = void>
struct Convert;

template <>
struct Convert<Dynamic> {
  static Dynamic to(const Dynamic& v) { return v; }
  static Dynamic from(const Dynamic& v) { return v; }
  static bool accepts(const Dynamic&) { return true; }
  static std::string expected() { return "Dynamic"; }
};

template <>
struct Convert<bool> {
  static Dynamic to(bool v) { return Dynamic(v); }
  static bool from(const Dynamic& v) { return v.truthy(); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.isBool(); }
  static std::string expected() { return "Bool"; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<int64_t>(v)); }
  static T from(const Dynamic& v) {
    if (v.isInt()) return static_cast<T>(v.asInt());
    if (v.isFloat()) {
      double f = v.asFloat();
      if (!std::isfinite(f)) return 0;
      if constexpr (sizeof(T) >= 8) {
        if (f >= 9.2e18 || f <= -9.2e18) return 0;
        return static_cast<T>(static_cast<int64_t>(f));
      } else {
        return static_cast<T>(v.toInt());
      }
    }
    return static_cast<T>(v.toInt());
  }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.isNumber(); }
  static std::string expected() { return "Int"; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toFloat()); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.isNumber(); }
  static std::string expected() { return "Float"; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<int>(v)); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toInt()); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.isNumber(); }
  static std::string expected() { return "Int"; }
};

// Strings: null stays distinguishable only as Dynamic; a std::string field reads null as "".
template <>
struct Convert<std::string> {
  static Dynamic to(const std::string& v) { return Dynamic(v); }
  static std::string from(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
  static bool accepts(const Dynamic& v) { return !v.isObject(); }
  static std::string expected() { return "String"; }
};
template <>
struct Convert<String> {
  static Dynamic to(const String& v) { return Dynamic(v); }
  static String from(const Dynamic& v) {
    return v.isString() ? v.asString() : v.isNull() ? String() : String(v.toString());
  }
  static bool accepts(const Dynamic& v) { return !v.isObject(); }
  static std::string expected() { return "String"; }
};

// The class name an object parameter expects, for messages.
template <class T>
std::string expectedClassName() {
  if constexpr (requires { T::staticClass(); }) {
    if (const auto* c = T::staticClass()) return className(c);
  }
  return "Object";
}

template <class T>
struct Convert<Ref<T>> {
  static Dynamic to(const Ref<T>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static Ref<T> from(const Dynamic& v) { return Ref<T>(v.as<T>()); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.as<T>(); }
  static std::string expected() { return expectedClassName<T>(); }
};

template <class T>
struct Convert<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Dynamic to(T* v) { return Dynamic(static_cast<Object*>(v)); }
  static T* from(const Dynamic& v) { return v.as<T>(); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.as<T>(); }
  static std::string expected() { return expectedClassName<T>(); }
};

// A value that may be absent: null reads as none.
template <class T>
struct Convert<std::optional<T>> {
  static Dynamic to(const std::optional<T>& v) { return v ? Convert<T>::to(*v) : Dynamic(); }
  static std::optional<T> from(const Dynamic& v) {
    if (v.isNull()) return std::nullopt;
    return Convert<T>::from(v);
  }
  static bool accepts(const Dynamic& v) { return Convert<T>::accepts(v); }
  static std::string expected() { return Convert<T>::expected(); }
};

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
Dynamic toDynamic(T&& v) {
  return Convert<Bare<T>>::to(std::forward<T>(v));
}
template <class T>
Bare<T> fromDynamic(const Dynamic& v) {
  return Convert<Bare<T>>::from(v);
}

}  // namespace runtime
