#pragma once
// A list of C++ values of one type that scripts see as a live Array (group members,
// notes, ...). Writes convert through Convert<T>. The container is a vector unless the
// list is consumed from its front (a std::deque then: the pending notes and events are
// taken from the head every frame, and a vector would move the rest each time).
#include <deque>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Convert.h"

namespace runtime {

template <class T, class Container = std::vector<T>>
class TypedArray : public ArrayBase {
 public:
  int length() const override { return static_cast<int>(items.size()); }
  Dynamic at(int index) const override {
    return index >= 0 && index < length() ? Convert<T>::to(items[size_t(index)]) : Dynamic();
  }
  void setAt(int index, const Dynamic& v) override {
    if (index < 0) return;
    checkGrowth(index);
    if (index >= length()) items.resize(size_t(index) + 1);
    items[size_t(index)] = Convert<T>::from(v);
  }
  void insertAt(int index, const Dynamic& v) override {
    if (index < 0) index = 0;
    if (index > length()) index = length();
    items.insert(items.begin() + index, Convert<T>::from(v));
  }
  void removeAt(int index) override {
    if (index >= 0 && index < length()) items.erase(items.begin() + index);
  }
  void clearAll() override { items.clear(); }

  // A new list holding these values.
  static Ref<TypedArray> of(Container values) {
    Ref<TypedArray> out(new TypedArray());
    out->items = std::move(values);
    return out;
  }

  Container items;
};

// A queue consumed from its front, as the play state keeps its pending notes and events.
template <class T>
using FrontQueue = TypedArray<T, std::deque<T>>;

// A queue member written by name takes a queue of its kind; a null write leaves an empty
// queue, since its owner reads the queue every frame.
template <class T>
struct Convert<Ref<FrontQueue<T>>> {
  static Dynamic to(const Ref<FrontQueue<T>>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static Ref<FrontQueue<T>> from(const Dynamic& v) {
    if (auto* queue = v.as<FrontQueue<T>>()) return Ref<FrontQueue<T>>(queue);
    return make<FrontQueue<T>>();
  }
};

}  // namespace runtime
