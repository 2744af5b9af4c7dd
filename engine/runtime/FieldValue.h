#pragma once
// The value a by-name write stores into a typed member. Text given to a number or a Bool
// member is read as one ("2", "false"), so chart events and settings files, whose values
// are all text, can set them; a value that can't become the member's kind is refused
// with a ScriptError naming the member, and the member keeps its value. Arguments are
// not written through here: ClassBuilder checks them with Convert<T>::accepts, which
// takes no text for a number.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/Convert.h"
#include "runtime/ScriptError.h"

namespace runtime {

namespace detail {

// The whole text (blanks around it allowed) as a decimal number; none otherwise.
std::optional<double> numberText(std::string_view text);
// "true" or "false" (blanks around it allowed); none otherwise.
std::optional<bool> boolText(std::string_view text);
[[noreturn]] void refuseWrite(const char* member, const Dynamic& value, const char* kind);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

}  // namespace detail

template <class T>
Bare<T> fieldValue(const Dynamic& v, const char* member) {
  using B = Bare<T>;
  if constexpr (std::is_same_v<B, bool>) {
    if (v.isString()) {
      if (auto b = detail::boolText(v.asString().view())) return *b;
      detail::refuseWrite(member, v, "a Bool");
    }
    if (v.isObject()) detail::refuseWrite(member, v, "a Bool");
    return Convert<B>::from(v);
  } else if constexpr (std::is_arithmetic_v<B> || std::is_enum_v<B>) {
    if (v.isString()) {
      if (auto n = detail::numberText(v.asString().view())) return Convert<B>::from(Dynamic(*n));
      detail::refuseWrite(member, v, "a number");
    }
    if (v.isObject()) detail::refuseWrite(member, v, "a number");
    return Convert<B>::from(v);
  } else if constexpr (detail::IsRef<B>::value) {
    using E = typename detail::IsRef<B>::Element;
    if (!v.isNull() && !v.as<E>()) detail::refuseWrite(member, v, "an object of its class");
    return Convert<B>::from(v);
  } else if constexpr (std::is_pointer_v<B> && std::is_base_of_v<Object, std::remove_pointer_t<B>>) {
    if (!v.isNull() && !v.as<std::remove_pointer_t<B>>()) detail::refuseWrite(member, v, "an object of its class");
    return Convert<B>::from(v);
  } else {
    return Convert<B>::from(v);
  }
}

// The value a by-name write stores into an object member the game's own code uses
// without asking whether it is there (the play state's characters, groups, bars):
// another object of its class is taken as fieldValue takes it, null is refused.
template <class T>
Bare<T> neededFieldValue(const Dynamic& v, const char* member) {
  static_assert(detail::IsRef<Bare<T>>::value, "only an object member can be needed");
  if (v.isNull()) detail::refuseWrite(member, v, "an object of its class, which the game needs there");
  return fieldValue<T>(v, member);
}

}  // namespace runtime
