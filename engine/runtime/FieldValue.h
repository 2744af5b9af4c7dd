#pragma once
// The value a by-name write stores into a typed member. Text given to a number or a Bool
// member is read as one ("2", "false"), so chart events and settings files, whose values
// are all text, can set them; a value that can't become the member's kind is refused
// with a ScriptError naming the member, and the member keeps its value. Arguments are
// not written through here: ClassBuilder checks them with Convert<T>::accepts, which
// takes no text for a number.
//
// A list member given a list of another class (a script's own list, a Lua table, a list
// of another kind) takes its items converted one by one as arguments are; an item that
// can't become the member's element kind refuses the whole write. An empty record (an
// empty Lua table) is the empty list there.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/Convert.h"
#include "runtime/ScriptError.h"
#include "runtime/TypedArray.h"

namespace runtime {

namespace detail {

// The whole text (blanks around it allowed) as a decimal number; none otherwise.
std::optional<double> numberText(std::string_view text);
// "true" or "false" (blanks around it allowed); none otherwise.
std::optional<bool> boolText(std::string_view text);
[[noreturn]] void refuseWrite(const char* member, const Dynamic& value, const char* kind);
[[noreturn]] void refuseItem(const char* member, const Dynamic& value, const Dynamic& item, const std::string& kind);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

// The lists whose items a by-name write can fill from any other list: the typed lists
// and the untyped one. Other list classes (the pending notes...) take only their own.
template <class L>
struct ListOf : std::false_type {};
template <class T, class C>
struct ListOf<TypedArray<T, C>> : std::true_type {
  using Element = T;
};
template <>
struct ListOf<Array> : std::true_type {
  using Element = Dynamic;
};

// The member's list class when M is a reference to one that ListOf knows; void otherwise.
template <class M, class Enable = void>
struct FillableList {
  using Type = void;
};
template <class M>
struct FillableList<M, std::enable_if_t<IsRef<Bare<M>>::value>> {
  using Element = typename IsRef<Bare<M>>::Element;
  using Type = std::conditional_t<ListOf<Element>::value, Element, void>;
};

// The items of `from` as the contents of a list of class L, each converted as an argument
// of L's element kind would be; refused, naming the first item that can't be one.
template <class L>
decltype(L::items) listItems(const ArrayBase& from, const Dynamic& v, const char* member) {
  using E = typename ListOf<L>::Element;
  decltype(L::items) items;
  for (int i = 0; i < from.length(); ++i) {
    const Dynamic item = from.at(i);
    if (!Convert<E>::accepts(item)) refuseItem(member, v, item, Convert<E>::expected());
    items.push_back(Convert<E>::from(item));
  }
  return items;
}

// The list written into a list member of class L when it is a list of another class.
// An empty record counts as the empty list: Lua's `{}` reaches the game as one, since an
// empty table could be either.
const ArrayBase* emptyListFor(const Dynamic& v);
template <class L>
const ArrayBase* otherList(const Dynamic& v) {
  auto* list = v.as<ArrayBase>();
  if (!list) return emptyListFor(v);
  return !v.as<L>() ? list : nullptr;
}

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
    if constexpr (detail::ListOf<E>::value) {
      if (const ArrayBase* list = detail::otherList<E>(v)) {
        auto out = make<E>();
        out->items = detail::listItems<E>(*list, v, member);
        return out;
      }
    }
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

// Stores a by-name write into a data member through `value` (fieldValue or
// neededFieldValue). A list member that holds a list and is given a list of another
// class takes the converted items into the list it holds rather than a new list: the
// game's own code may keep that list (a state hands its playlist or animation names on),
// and it must see what the script wrote.
template <class M>
void storeField(M& slot, const Dynamic& v, const char* member, Bare<M> (*value)(const Dynamic&, const char*)) {
  using L = typename detail::FillableList<M>::Type;
  if constexpr (!std::is_void_v<L>) {
    if (const ArrayBase* list = detail::otherList<L>(v); list && slot) {
      slot->items = detail::listItems<L>(*list, v, member);
      return;
    }
  }
  slot = value(v, member);
}

}  // namespace runtime
