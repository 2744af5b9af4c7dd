#pragma once
// Script arrays. ArrayBase is the interface every list scripts can reach implements, so
// a C++ class can hold a typed list  that scripts index live, never a
// copy (see TypedArray.h); Array is the untyped list of Dynamic values.
#include <functional>
#include <type_traits>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"

namespace runtime {

class ArrayBase : public Object {
  VORTA_CLASS(ArrayBase)

  virtual int length() const = 0;
  virtual Dynamic at(int index) const = 0;              // null out of range
  virtual void setAt(int index, const Dynamic& v) = 0;  // grows with nulls past the end
  // How far past its end a write may grow a list. A data file or script writing
  // x[30000000] would otherwise take gigabytes: beyond this it is an error.
  static constexpr int kMaxGrowth = 1 << 20;
  // Throws the index error when writing `index` would grow the list past that bound.
  void checkGrowth(int index) const;
  virtual void insertAt(int index, const Dynamic& v) = 0;
  virtual void removeAt(int index) = 0;
  virtual void clearAll() = 0;

  // The language's Array methods, on top of the primitives above.
  void push(const Dynamic& v) { insertAt(length(), v); }
  Dynamic pop();
  Dynamic shift();
  void unshift(const Dynamic& v) { insertAt(0, v); }
  int indexOf(const Dynamic& v, int from = 0) const;
  int lastIndexOf(const Dynamic& v) const;
  bool contains(const Dynamic& v) const { return indexOf(v) >= 0; }
  bool remove(const Dynamic& v);
  void insert(int pos, const Dynamic& v);
  void reverse();
  std::string join(std::string_view sep) const;
  // New untyped lists; negative positions count from the end, as the language does.
  Ref<ArrayBase> concat(const ArrayBase* other) const;
  Ref<ArrayBase> copy() const;
  Ref<ArrayBase> slice(int pos, int end) const;
  Ref<ArrayBase> splice(int pos, int len);
  // Stable sort with a comparator returning <0, 0 or >0. A comparator that throws
  // leaves the list as it was; an inconsistent one gives some order, never a crash.
  void sort(const std::function<int(const Dynamic&, const Dynamic&)>& compare);
  Ref<ArrayBase> map(const Dynamic& fn) const;
  Ref<ArrayBase> filter(const Dynamic& fn) const;
  // Grows with nulls or cuts to `len` items.
  void resize(int len);
  std::vector<Dynamic> toVector() const;
  // The items of v as C++ values made by convert (a callable, or a member of Dynamic such
  // as &Dynamic::toInt); empty when v holds no list.
  template <class F>
  static auto collect(const Dynamic& v, F convert) {
    std::vector<std::decay_t<std::invoke_result_t<F, const Dynamic&>>> out;
    if (auto* list = v.as<ArrayBase>())
      for (int i = 0; i < list->length(); ++i) out.push_back(std::invoke(convert, list->at(i)));
    return out;
  }

  std::string toString() const override;
};

class Array : public ArrayBase {
 public:
  Array() = default;
  explicit Array(std::vector<Dynamic> items) : items(std::move(items)) {}

  int length() const override { return static_cast<int>(items.size()); }
  Dynamic at(int index) const override { return index >= 0 && index < length() ? items[index] : Dynamic(); }
  void setAt(int index, const Dynamic& v) override;
  void insertAt(int index, const Dynamic& v) override;
  void removeAt(int index) override;
  void clearAll() override { items.clear(); }

  // A new list of converted C++ values (names, numbers...).
  template <class T>
  static Ref<Array> from(const std::vector<T>& values);

  std::vector<Dynamic> items;
};

template <class T>
Ref<Array> Array::from(const std::vector<T>& values) {
  auto out = make<Array>();
  out->items.reserve(values.size());
  for (const auto& v : values) out->items.push_back(Convert<T>::to(v));
  return out;
}

// A list argument of a bound function: a script array read item by item (null reads as
// an empty list); as a result, a new Array.
template <class T>
struct Convert<std::vector<T>> {
  static Dynamic to(const std::vector<T>& v) {
    std::vector<Dynamic> items;
    items.reserve(v.size());
    for (const T& x : v) items.push_back(toDynamic(x));
    return Dynamic(make<Array>(std::move(items)));
  }
  static std::vector<T> from(const Dynamic& v) {
    return ArrayBase::collect(v, [](const Dynamic& x) { return fromDynamic<T>(x); });
  }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.as<ArrayBase>(); }
  static std::string expected() { return "Array"; }
};

}  // namespace runtime
