#pragma once
// Conversions between C++ types and Dynamic, used by every binding. Writes follow the
// language's typed-field rules: an Int given a Float truncates, a Bool takes the value's
// truthiness, an object of the wrong class becomes null.
#include <cmath>
#include <string>
#include <type_traits>

#include "runtime/Dynamic.h"

namespace runtime {

class Function;

template <class T, class Enable = void>
struct Convert;

template <>
struct Convert<Dynamic> {
  static Dynamic to(const Dynamic& v) { return v; }
  static Dynamic from(const Dynamic& v) { return v; }
};

template <>
struct Convert<bool> {
  static Dynamic to(bool v) { return Dynamic(v); }
  static bool from(const Dynamic& v) { return v.truthy(); }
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
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toFloat()); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<int>(v)); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toInt()); }
};

// Strings: null stays distinguishable only as Dynamic; a std::string field reads null as "".
template <>
struct Convert<std::string> {
  static Dynamic to(const std::string& v) { return Dynamic(v); }
  static std::string from(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
};
template <>
struct Convert<String> {
  static Dynamic to(const String& v) { return Dynamic(v); }
  static String from(const Dynamic& v) {
    return v.isString() ? v.asString() : v.isNull() ? String() : String(v.toString());
  }
};

template <class T>
struct Convert<Ref<T>> {
  static Dynamic to(const Ref<T>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static Ref<T> from(const Dynamic& v) { return Ref<T>(v.as<T>()); }
};

template <class T>
struct Convert<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Dynamic to(T* v) { return Dynamic(static_cast<Object*>(v)); }
  static T* from(const Dynamic& v) { return v.as<T>(); }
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
