#pragma once
// Describes one script argument of a bound method or constructor, as pybind11's
// py::arg does: a name, and for an optional argument its default.
//
//   .method("makeGraphic", &FlxSprite::makeGraphic, arg("width"), arg("height"),
//           arg("color") = 0xFFFFFFFF, arg("unique") = false, arg("key") = "")
//
// An optional argument that a call leaves out or passes as null takes its default; a
// required one that is left out raises a script error naming the class, the function
// and the argument.
#include <type_traits>
#include <utility>

namespace runtime {

template <class V>
struct ArgDefault {
  const char* name;
  V value;
};

class Arg {
 public:
  explicit constexpr Arg(const char* name) : name(name) {}
  // arg("x") = 0 makes the argument optional with that default.
  template <class V>
  constexpr ArgDefault<std::decay_t<V>> operator=(V&& value) const {
    return {name, std::forward<V>(value)};
  }

  const char* name;
};

inline constexpr Arg arg(const char* name) { return Arg(name); }

namespace detail {
template <class D>
inline constexpr bool isArgDefault = false;
template <class V>
inline constexpr bool isArgDefault<ArgDefault<V>> = true;
}  // namespace detail

// What method(), staticMethod() and ctor() take after the function.
template <class D>
concept ArgDescriptor = std::is_same_v<D, Arg> || detail::isArgDefault<D>;

}  // namespace runtime
