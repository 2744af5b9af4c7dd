#pragma once
// A list scripts index live (an Array to them) whose front can be taken in constant
// time: the pending notes and the event queue are consumed from the head every frame,
// and with a vector each take would move the whole rest of the chart.
#include <deque>

#include "runtime/Array.h"
#include "runtime/Convert.h"

namespace states {

template <class T>
class DequeList : public runtime::ArrayBase {
 public:
  int length() const override { return static_cast<int>(items.size()); }
  runtime::Dynamic at(int index) const override {
    return index >= 0 && index < length() ? runtime::Convert<T>::to(items[size_t(index)]) : runtime::Dynamic();
  }
  void setAt(int index, const runtime::Dynamic& v) override {
    if (index < 0) return;
    if (index >= length()) items.resize(size_t(index) + 1);
    items[size_t(index)] = runtime::Convert<T>::from(v);
  }
  void insertAt(int index, const runtime::Dynamic& v) override {
    if (index < 0) index = 0;
    if (index > length()) index = length();
    items.insert(items.begin() + index, runtime::Convert<T>::from(v));
  }
  void removeAt(int index) override {
    if (index == 0 && !items.empty())
      items.pop_front();
    else if (index > 0 && index < length())
      items.erase(items.begin() + index);
  }
  void clearAll() override { items.clear(); }

  std::deque<T> items;
};

}  // namespace states

namespace runtime {

// A queue member written by name takes a queue of its kind; a null write leaves an empty
// queue, since the play state reads its queues every frame.
template <class T>
struct Convert<Ref<states::DequeList<T>>> {
  static Dynamic to(const Ref<states::DequeList<T>>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static Ref<states::DequeList<T>> from(const Dynamic& v) {
    if (auto* queue = v.as<states::DequeList<T>>()) return Ref<states::DequeList<T>>(queue);
    return make<states::DequeList<T>>();
  }
};

}  // namespace runtime
